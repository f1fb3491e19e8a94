#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace ff::game {

// A creature's health: each hit takes 10, and the hit that brings it to 0 or below kills it,
// once. The death plays on the creature's own object and counts towards a group kill or
// completes the level.
class CheckHealth : public Behaviour {
    FF_CLASS(CheckHealth, Behaviour)
public:
    float health = 0;

private:
    bool isOnce_ = false;  // the death has been handled

public:
    bool DoMultipleKill = false;
    Ref<AudioClip> deathSound;

    void onHealhtCheck();

    [[nodiscard]] bool isOnce() const { return isOnce_; }

private:
    void Die();
};

}  // namespace ff::game
