#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace ff::game {

// What the aimers share. The turn: from the current rotation towards the look rotation along
// (target - own position) with world up, by normalised linear interpolation with `t` clamped
// to [0, 1]. `shape`, when given, changes the look rotation first (angle limits).
void SmoothLookStep(Transform& self, const Vector3& target, float t,
                    const std::function<Quaternion(const Quaternion&)>& shape = {});

// The target search: for each tag in order that has objects, the best distance starts again
// at `reach` and every object nearer than the best so far becomes `target`; so the nearest of
// the last tag with a qualifying object wins. True when it picked anything.
bool PickNearestTagged(const std::vector<std::string>& tags, const Vector3& from, float reach,
                       Ref<GameObject>& target);

}  // namespace ff::game
