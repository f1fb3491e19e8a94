#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/fx/ActivatorStatus.h"

namespace ff::game {

// AutoActive under another name, with its list last: switches `Obj` on or off `Delay`
// seconds of game time after each activation.
class SetActiveStatusMultiObj : public Behaviour {
    FF_CLASS(SetActiveStatusMultiObj, Behaviour)
public:
    ObjActiveStatus activeStatus = ObjActiveStatus::Active;
    float Delay = 0;
    std::vector<Ref<GameObject>> Obj;

    void OnEnable() override;

private:
    Routine OnStatusUpdate();
};

}  // namespace ff::game
