#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The guided demo's HUD: the tap prompt after 3 s, the completion popup that stops the world,
// and its two buttons, which reload the scene into the real game or into the demo again.
class DemoController : public Behaviour {
    FF_CLASS(DemoController, Behaviour)
public:
    Ref<GameObject> Hud;
    Ref<GameObject> TapBtn;
    Ref<GameObject> HereYouGo;  // scene dressing of the popup; not read
    Ref<GameObject> DemoConmpletePop;
    static inline Ref<DemoController> instance{"DemoController::instance"};

    void HereYouGoCall();
    void DemoComplete();
    void NextBtn();
    void RetryBtn();

    void Start() override;

private:
    Routine WaitForBtn();
    Routine HereYouGoWait();
    // Saves the demo state and reloads the scene, which starts from it.
    void ReloadWithDemo(int demo);
};

}  // namespace ff::game
