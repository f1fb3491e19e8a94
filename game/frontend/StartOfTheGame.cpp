#include "game/frontend/StartOfTheGame.h"

#include "game/core/PrefKeys.h"

namespace ff::game {

FF_REGISTER(StartOfTheGame) {
    t.FF_FIELD(ActualGame).FF_FIELD(DemoGame);
}

void StartOfTheGame::Start() {
    // Any other saved value is not a state of the demo: neither root starts.
    const int demo = Prefs::GetInt(keys::Demo);
    if (demo == 1) {
        ActualGame->SetActive(true);
    } else if (demo == 0) {
        DemoGame->SetActive(true);
    }
}

}  // namespace ff::game
