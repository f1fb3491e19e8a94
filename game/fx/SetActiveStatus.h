#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

enum class ActiveStatus { Active = 0, DeActive = 1 };

// Shows or hides its own object `Delay` seconds of game time after each activation: a notice
// that goes away by itself. The wait always ends on a later frame, and stands still while the
// game is paused; hiding the object first ends it, and the next activation waits in full.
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

namespace ff {
FF_ENUM(game::ActiveStatus, {"Active", 0}, {"DeActive", 1})
}  // namespace ff
