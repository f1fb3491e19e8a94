#include "game/frontend/OneTimeHint.h"

#include <string>

namespace ff::game {

namespace {

constexpr float kHintSeconds = 10;

// As the first parameter `owner` ties the routine to that behaviour.
Routine waitForEnd(Behaviour& /*owner*/, Ref<GameObject> panel, std::string key) {
    co_await Wait(kHintSeconds);
    Prefs::SetInt(key, 1);
    panel->SetActive(false);
}

}  // namespace

void StartOneTimeHint(Behaviour& owner, const Ref<GameObject>& panel, std::string_view key) {
    const int shown = Prefs::GetInt(key);
    if (shown == 0) {
        panel->SetActive(true);
        owner.StartCoroutine(waitForEnd(owner, panel, std::string(key)));
    } else if (shown == 1) {
        panel->SetActive(false);
    }
}

}  // namespace ff::game
