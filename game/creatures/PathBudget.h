#pragma once

#include "engine/math/Vector3.h"

namespace ff {
class NavMeshAgent;
}

namespace ff::game {

// Spreads the chasers' path searches over frames. A chaser sets its agent's destination to
// the player every frame; most of those calls only slide the end of the agent's corridor,
// but one after the player has moved far enough searches the mesh again. Once the creatures
// of a world have made kPathsPerFrame searches in a frame, the ones after them keep their
// old destination until a later frame (the player has moved a metre or so by then, not more).
class PathBudget {
public:
    static constexpr int kPathsPerFrame = 8;

    // A path this much longer than the straight line (times, plus metres) is searched afresh.
    static constexpr float kDetourFactor = 1.3f;
    static constexpr float kDetourSlack = 1.0f;
    // ... but not more often than this for one agent, so a real way round a wall costs little.
    static constexpr float kFreshSearchPause = 0.5f;

    // Sets the destination unless this frame's searches are spent; true when it was set.
    // Sliding the end of a corridor after a moving target can leave it winding round polygons
    // it no longer needs; a path much longer than the straight line is searched again, at
    // most every kFreshSearchPause seconds (`lastFresh` holds when, per agent).
    static bool SetDestination(NavMeshAgent& agent, const Vector3& target, float& lastFresh);
    // Searches made by chasers in the current frame.
    [[nodiscard]] static int searchesThisFrame();
};

}  // namespace ff::game
