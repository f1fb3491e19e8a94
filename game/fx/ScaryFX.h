#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/fx/FX_Class.h"

namespace ff::game {

// A jump scare on a trigger. A ghost (tagged "Ghoost") passing through plays one of the
// effects under FxContainer at random, with its sound, and a vibration; then nothing for 5
// seconds of game time. A collider tagged "ScarySFX" entering plays its own sound.
class ScaryFX : public Behaviour {
    FF_CLASS(ScaryFX, Behaviour)
public:
    static constexpr float kQuietTime = 5;

    Ref<GameObject> FxContainer;
    std::vector<FX_Class> fx_class;  // entry k belongs to child k of FxContainer
    int RandomNum = 0;               // the effect played last
    bool Isplaying = false;

    void OnTriggerEnter(Collider& other) override;
    Routine PlayFx();
    // Fills fx_class from FxContainer's children a second after it starts (nothing starts it:
    // the scene fills the list).
    Routine OnStart();
};

}  // namespace ff::game
