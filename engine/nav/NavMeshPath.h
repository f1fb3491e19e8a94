#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace ff {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A path over the navigation mesh as the points where it turns, from start to end. A partial
// path ends at the reachable point nearest the target.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Summed length of the segments between corners.
    [[nodiscard]] float length() const {
        float sum = 0;
        for (std::size_t i = 1; i < corners.size(); ++i)
            sum += Vector3::Distance(corners[i - 1], corners[i]);
        return sum;
    }
};

}  // namespace ff
