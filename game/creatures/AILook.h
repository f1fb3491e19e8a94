#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// A turret or head that finds its own target: with none (or once it is destroyed) it takes
// the nearest object of the last of `TargetTag` that has any, and each physics step turns
// towards it at three times the step.
class AILook : public Behaviour {
    FF_CLASS(AILook, Behaviour)
public:
    std::vector<std::string> TargetTag{"Face"};
    Ref<GameObject> target;

    void FixedUpdate() override;

    // `angle` clamped to [min, max] shifted by whole turns towards it, so a range across the
    // 0/360 seam works: ClampAngle(350, -40, 40) is 350, ClampAngle(300, -40, 40) is 320.
    static float ClampAngle(float angle, float min, float max);

    // When it last picked a target (game time).
    [[nodiscard]] float lastPick() const { return timeAIattack; }

private:
    // Not the reach of AILookUpdated: every object of a tag qualifies.
    static constexpr float kAnyDistance = 2147483648.0f;

    float timeAIattack = 0;
};

}  // namespace ff::game
