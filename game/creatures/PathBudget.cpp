/*
 * Limits path searches with one counter shared by the callers of a frame. SetDestination reads the
 * agent's own search count before and after, so only real searches are charged.
 */
#include "game/creatures/PathBudget.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace ff::game {

namespace {

struct FrameCount {
    const World* world = nullptr;
    int frame = -1;
    int searches = 0;
};

// A new frame or another world starts the count at zero, so nobody has to reset it.
FrameCount& Current() {
    static FrameCount count;
    const World* world = &World::Current();
    const int frame = Time::frameCount();
    if (count.world != world || count.frame != frame) count = {world, frame, 0};
    return count;
}

}  // namespace

bool PathBudget::SetDestination(NavMeshAgent& agent, const Vector3& target, float& lastFresh) {
    FrameCount& count = Current();
    // The same point again costs nothing, whatever the budget.
    if (count.searches >= kPathsPerFrame && (agent.destination() - target).sqrMagnitude() > 1e-6f) return false;
    const int before = agent.pathSearches();
    agent.SetDestination(target);
    const float straight = (target - agent.transform().position()).magnitude();
    // For a straight distance of 10, only a path longer than 14 qualifies. With 6 searches spent
    // and one just made, 7 is below 8 and a second may follow; with 7 spent it may not.
    if (agent.hasPath() && agent.remainingDistance() > straight * kDetourFactor + kDetourSlack &&
        Time::time() - lastFresh >= kFreshSearchPause && count.searches + (agent.pathSearches() - before) < kPathsPerFrame) {
        lastFresh = Time::time();
        // Dropping the path first makes the next call search anew instead of sliding the old
        // corridor's end.
        agent.ResetPath();
        agent.SetDestination(target);
    }
    count.searches += agent.pathSearches() - before;
    return true;
}

int PathBudget::searchesThisFrame() { return Current().searches; }

}  // namespace ff::game
