#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// An aimer with a reach: with no target it looks for the nearest object of its tags within
// `Distance` (a later tag with one in reach overrides an earlier pick) and turns towards it
// each frame at twenty times the frame time, snapping on at 0.05 s frames and longer.
class AILookUpdated : public Behaviour {
    FF_CLASS(AILookUpdated, Behaviour)
public:
    std::vector<std::string> TargetTag{"Face"};
    float Distance = 1000;
    Ref<GameObject> target;

    void Update() override;
    void FindNewTarget();
};

}  // namespace ff::game
