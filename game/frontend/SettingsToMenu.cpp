/*
 * Forwards the OK press to the menu in MainMenuController::instance, looked up afresh on each
 * press.
 */
#include "game/frontend/SettingsToMenu.h"

#include "game/frontend/MainMenuController.h"

namespace ff::game {

FF_REGISTER(SettingsToMenu) {
    t.FF_OP(Ok);
}

void SettingsToMenu::Ok() {
    if (MainMenuController::instance) MainMenuController::instance->Settongs_ok();
}

}  // namespace ff::game
