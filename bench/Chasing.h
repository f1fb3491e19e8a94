#pragma once

// The chase of the busy-level benchmarks: a quarry walking a circle and chasers re-aiming their
// navigation agents at it, as chasing creatures do.

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace ff::bench {

// Walks a circle of 30 m at 3.6 m/s: what the agents chase.
class Quarry : public Behaviour {
public:
    float angle = 0;
    void Update() override {
        angle += 0.12f * Time::deltaTime();
        transform().SetPosition({std::cos(angle) * 30, 0, std::sin(angle) * 30});
    }
};

// Re-aims its agent at the quarry five times a second.
class Chaser : public Behaviour {
public:
    Transform* quarry = nullptr;
    NavMeshAgent* agent = nullptr;
    float wait = 0;
    void Update() override {
        wait -= Time::deltaTime();
        if (wait > 0) return;
        wait = 0.2f;
        agent->SetDestination(quarry->position());
    }
};

}  // namespace ff::bench
