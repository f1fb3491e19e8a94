/*
 * Picks the action by the entering object's name, not its tag, and ignores other names. A matching
 * object is deactivated before the report goes out, so it cannot trigger again while it stays
 * inactive. Task steps go to the TaskController, level results to the gameManager.
 */
#include "game/play/GameController.h"

#include "game/play/TaskController.h"
#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(GameController) {}

void GameController::OnTriggerEnter(Collider& other) {
    GameObject& entering = other.gameObject();
    const std::string& name = entering.name();
    if (name == "TaskUpdate") {
        entering.SetActive(false);
        TaskController::instance->TaskUpdate(1);
    } else if (name == "LevelComplete") {
        entering.SetActive(false);
        gameManager::instance->OnLevelComplete();
        Debug::Log("LevelCOmpleted");
    } else if (name == "LevelFail") {
        entering.SetActive(false);
        gameManager::instance->OnLevelFail();
    }
}

}  // namespace ff::game
