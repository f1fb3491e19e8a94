#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ff {

class AnimationClip;
class Component;
class Transform;

// Gathers the weighted transform values of the clips playing on one object in a frame and
// writes their blend: each property gets the weighted mean of the clips that drive it, so a
// cross-fade between two clips keeps its full extent.
class PoseBlender {
public:
    // Samples every curve of the clip at `localTime` with `weight`; transforms are found below
    // `owner`'s object by path (a path that finds nothing is logged once).
    void Add(Component& owner, const AnimationClip& clip, double localTime, float weight);
    // Writes the blended values and starts over.
    void Apply();
    [[nodiscard]] bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        Transform* target = nullptr;
        int property = 0;
        Vector3 sum;
        Quaternion rotation;
        float weight = 0;
    };
    std::vector<Entry> entries_;
    std::set<std::string> reported_;
};

}  // namespace ff
