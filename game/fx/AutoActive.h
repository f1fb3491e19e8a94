#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/fx/ActivatorStatus.h"

namespace ff::game {

// Switches a list of objects on (Active) or off (DeActive) `Delay` seconds of game time after
// each activation of its own object: notices that go away, effects that come late. Switching
// its object off before then ends the wait; the next activation waits in full.
class AutoActive : public Behaviour {
    FF_CLASS(AutoActive, Behaviour)
public:
    Status activeStatus = Status::Active;
    std::vector<Ref<GameObject>> TargetObj;
    float Delay = 0;

    void OnEnable() override;

private:
    Routine OnStatusUpdate();
};

}  // namespace ff::game
