#pragma once

#include "engine/core/Engine.h"
#include "game/fx/ActivatorStatus.h"

namespace ff::game {

// Shows or hides its own object `Delay` seconds of game time after each activation: a notice
// that goes away by itself each time it is shown. Hiding the object first ends the wait, and
// the next activation waits in full.
class SetActiveStatus : public Behaviour {
    FF_CLASS(SetActiveStatus, Behaviour)
public:
    ActiveStatus activeStatus = ActiveStatus::Active;
    float Delay = 0;

    void OnEnable() override;

private:
    Routine OnStatusUpdate();
};

}  // namespace ff::game
