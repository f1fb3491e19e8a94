#pragma once

namespace ff {

// How the navigation mesh is baked. The defaults suit a creature of human size on a level of a
// few hundred metres: the mesh keeps `agentRadius` away from walls, passes under nothing lower
// than `agentHeight`, steps up `agentClimb` and walks slopes up to `agentSlope` degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;
    float agentSlope = 45.0f;
    // Voxel size across and up. The mesh keeps whole cells off walls (two at this size: 0.6 m
    // for the 0.5 m radius), and a 200 m level bakes in about a tenth of a second.
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    // Islands smaller than this many square metres are dropped (the tops of crates, say).
    float minRegionArea = 2.0f;
};

}  // namespace ff
