/*
 * Registers the tag names as fields and claims the shared instance from Start.
 */
#include "game/fx/TagManager.h"

namespace ff::game {

FF_REGISTER(TagManager) {
    t.FF_FIELD(Player).FF_FIELD(PlayerCollider).FF_FIELD(Park).FF_FIELD(GameOver);
}

void TagManager::Start() {
    instance.Claim(*this);
}

}  // namespace ff::game
