/*
 * Passes the scene name it is called with straight to Scenes::LoadScene.
 */
#include "game/frontend/SceneLink.h"

namespace ff::game {

FF_REGISTER(SceneLink) {
    t.FF_OP(Load);
}

void SceneLink::Load(std::string SceneName) {
    Scenes::LoadScene(SceneName);
}

}  // namespace ff::game
