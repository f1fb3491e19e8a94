#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace ff::game {

// A companion that keeps up with the player over the mesh: it stands ("Idle") once within
// its agent's stopping distance and runs ("Run") while farther.
class FollowMe : public Behaviour {
    FF_CLASS(FollowMe, Behaviour)
public:
    int minDistance = 50;  // kept for the scenes; the companion does not read it

private:
    [[maybe_unused]] int count = 0;

public:
    Ref<Transform> target;

private:
    Ref<NavMeshAgent> navMeshAgent;
    Ref<Animator> AnimationObject;
    float TimeElapsed = 0;

public:
    void Start() override;
    void Update() override;

    float freshSearchAt_ = -1e9f;  // when its path was last searched afresh (PathBudget)
};

}  // namespace ff::game
