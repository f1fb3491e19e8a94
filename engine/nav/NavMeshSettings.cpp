/*
 * Carries the scene's own bake parameters: registered fields are checked by Validate and copied by
 * settings() into the plain struct that the bake takes.
 */
#include "engine/nav/NavMeshSettings.h"

namespace ff {

FF_REGISTER(NavMeshSettings) {
    t.FF_FIELD(agentRadius)
        .FF_FIELD(agentHeight)
        .FF_FIELD(agentClimb)
        .FF_FIELD(agentSlope)
        .FF_FIELD(cellSize)
        .FF_FIELD(cellHeight)
        .FF_FIELD(minRegionArea);
}

NavMeshBuildSettings NavMeshSettings::settings() const {
    // Values are passed by position, so their order here matters.
    return {agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, minRegionArea};
}

void NavMeshSettings::Validate(std::vector<std::string>& problems) const {
    // Negated comparisons also catch NaN, which fails every ordered comparison and would slip past
    // `cellSize <= 0.01f`.
    if (!(cellSize > 0.01f) || !(cellHeight > 0.01f))
        problems.emplace_back(
            "cellSize and cellHeight must be above 0.01 (the defaults 0.3 and 0.2 suit a person)");
    if (!(agentHeight > 0) || !(agentRadius >= 0) || !(agentClimb >= 0))
        problems.emplace_back("agentHeight must be positive, agentRadius and agentClimb not negative");
    if (!(agentSlope > 0 && agentSlope < 90))
        problems.emplace_back("agentSlope must be between 0 and 90 degrees");
}

}  // namespace ff
