/*
 * Registers the death flag and the attack collider as fields.
 */
#include "game/play/EnemyHealth.h"

namespace ff::game {

FF_REGISTER(EnemyHealth) {
    t.FF_FIELD(isDead).FF_FIELD(mAttackTrigger);
}

}  // namespace ff::game
