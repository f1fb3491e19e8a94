/*
 * Sends the agent after the player each frame, even while it is stopped, so the remaining distance
 * read next can set it running again. Without a target or an enabled agent the frame does nothing
 * more.
 */
#include "game/creatures/FollowMe.h"

#include "game/creatures/PathBudget.h"

namespace ff::game {

FF_REGISTER(FollowMe) { t.FF_FIELD(minDistance).FF_FIELD(target); }

void FollowMe::Start() {
    if (GameObject* found = FindWithTag("Player")) target = &found->transform();
    navMeshAgent = GetComponent<NavMeshAgent>();
    if (!AnimationObject) AnimationObject = GetComponent<Animator>();
}

void FollowMe::Update() {
    TimeElapsed -= Time::deltaTime();
    if (!target || !navMeshAgent || !navMeshAgent->enabled()) return;
    NavMeshAgent& agent = *navMeshAgent;
    PathBudget::SetDestination(agent, target->position(), freshSearchAt_);
    const float d = agent.remainingDistance();
    if (d < agent.stoppingDistance) {
        if (AnimationObject) AnimationObject->Play("Idle");
        agent.isStopped = true;
    } else {
        agent.isStopped = false;
    }
    // At exactly the stopping distance the agent is released but neither clip is requested, so the
    // current one carries on.
    if (d > agent.stoppingDistance && AnimationObject) AnimationObject->Play("Run");
}

}  // namespace ff::game
