/*
 * Runs the demo's prompts and popup, and uses the saved demo value to decide what the reloaded
 * scene does. Start shows the HUD only while that value is 0; the popup's buttons write it and
 * reload.
 */
#include "game/frontend/DemoController.h"

#include "game/core/PrefKeys.h"

namespace ff::game {

FF_REGISTER(DemoController) {
    t.FF_FIELD(Hud)
        .FF_FIELD(TapBtn)
        .FF_FIELD(HereYouGo)
        .FF_FIELD(DemoConmpletePop)
        .FF_OP(HereYouGoCall)
        .FF_OP(DemoComplete)
        .FF_OP(NextBtn)
        .FF_OP(RetryBtn);
}

void DemoController::Start() {
    Time::SetTimeScale(1);
    instance = this;
    if (Prefs::GetInt(keys::Demo) != 0) return;
    Hud->SetActive(true);
    StartCoroutine(WaitForBtn());
}

Routine DemoController::WaitForBtn() {
    co_await Wait(3);
    TapBtn->SetActive(true);
}

// Delays the completion popup by a second; DemoComplete itself opens it at once.
void DemoController::HereYouGoCall() {
    StartCoroutine(HereYouGoWait());
}

Routine DemoController::HereYouGoWait() {
    co_await Wait(1);
    DemoComplete();
}

void DemoController::DemoComplete() {
    Hud->SetActive(false);
    DemoConmpletePop->SetActive(true);
    Time::SetTimeScale(0);  // the game stands still behind the popup
}

// A saved 1 makes Start return early after the reload, so the demo HUD is not switched on.
void DemoController::NextBtn() {
    ReloadWithDemo(1);
}

void DemoController::RetryBtn() {
    ReloadWithDemo(0);
}

void DemoController::ReloadWithDemo(int demo) {
    // Undoes the stop made by DemoComplete before the scene loads again.
    Time::SetTimeScale(1);
    Prefs::SetInt(keys::Demo, demo);
    Scenes::LoadScene(Scenes::activeSceneBuildIndex());
}

}  // namespace ff::game
