#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A scare creature: it idles until the player walks into its trigger, then screams, shakes
// the phone and walks to where the camera stood at that moment; once there its model goes.
class StagAI : public Behaviour {
    FF_CLASS(StagAI, Behaviour)
public:
    Ref<NavMeshAgent> Agent;
    Ref<GameObject> Player;  // kept for the scenes; nothing reads it
    Ref<Animator> AnimObj;
    Ref<AudioSource> ScaryScrem;

private:
    bool HasTarget = false;

public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;

    [[nodiscard]] bool hasTarget() const { return HasTarget; }

private:
    void SetTarget(const Transform& goal);
};

}  // namespace ff::game
