/*
 * Holds two stateless helpers for aiming: one turns a transform part of the way towards a point,
 * the other picks an object to aim at by tag and distance.
 */
#include "game/creatures/LookStep.h"

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace ff::game {

void SmoothLookStep(Transform& self, const Vector3& target, float t,
                    const std::function<Quaternion(const Quaternion&)>& shape) {
    Quaternion look = Quaternion::LookRotation(target - self.position(), Vector3::up);
    // Shaping comes before the blend, so limits act on the goal and the turn towards it stays
    // gradual.
    if (shape) look = shape(look);
    self.SetRotation(Quaternion::Lerp(self.rotation(), look, math::Clamp01(t)));
}

bool PickNearestTagged(const std::vector<std::string>& tags, const Vector3& from, float reach,
                       Ref<GameObject>& target) {
    bool picked = false;
    for (const std::string& tag : tags) {
        const std::vector<GameObject*> found = FindGameObjectsWithTag(tag);
        if (found.empty()) continue;
        // With reach 20, a first-tag object at 5 loses to a second-tag object at 12, because the
        // best distance starts over.
        float best = reach;
        for (GameObject* candidate : found) {
            const float distance = Vector3::Distance(candidate->transform().position(), from);
            // Strictly nearer: an object exactly at `reach` is not picked, and of two equally near
            // the first found stays.
            if (best > distance) {
                target = candidate;
                best = distance;
                picked = true;
            }
        }
    }
    return picked;
}

}  // namespace ff::game
