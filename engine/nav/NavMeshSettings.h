#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace ff {

// The build settings of a scene's navigation mesh, when it needs others than the defaults.
// The first one found in the scene is used.
class NavMeshSettings final : public Component {
    FF_CLASS(NavMeshSettings, Component)
public:
    float agentRadius = NavMeshBuildSettings{}.agentRadius;
    float agentHeight = NavMeshBuildSettings{}.agentHeight;
    float agentClimb = NavMeshBuildSettings{}.agentClimb;
    float agentSlope = NavMeshBuildSettings{}.agentSlope;
    float cellSize = NavMeshBuildSettings{}.cellSize;
    float cellHeight = NavMeshBuildSettings{}.cellHeight;
    float minRegionArea = NavMeshBuildSettings{}.minRegionArea;

    [[nodiscard]] NavMeshBuildSettings settings() const;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace ff
