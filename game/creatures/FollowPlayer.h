#pragma once

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/creatures/Enemy.h"
#include "game/play/EnemyHealth.h"

namespace ff::game {

// The hostile chaser: while the player is farther than `minDistance` along the mesh it
// leaves the creature to its patrol (Enemy) and holds its agent; nearer, it switches the
// patrol off and runs the agent at the player, and once there it attacks, at most every
// kAttackPause seconds. When the creature's EnemyHealth says it died, the creature stops for
// good (CreatureDeath.h) and this behaviour removes itself.
class FollowPlayer : public Behaviour {
    FF_CLASS(FollowPlayer, Behaviour)
public:
    static constexpr float kAttackPause = 3;
    // The zone of a bite stays on this long after it was switched on.
    static constexpr float kAttackZoneSeconds = 0.5f;

    static inline Ref<Transform> player{"FollowPlayer::player"};  // shared; nothing reads it
    Ref<game::EnemyHealth> EnemyHealth{"FollowPlayer.EnemyHealth"};
    int minDistance = 50;

private:
    [[maybe_unused]] int count = 0;
    Ref<Transform> target;
    Ref<NavMeshAgent> navMeshAgent;
    Ref<Animation> AnimationObject;
    float TimeElapsed = 0;
    Ref<Enemy> patroling;

public:
    Ref<AudioClip> AttackSound;

    void Start() override;
    void Update() override;

    // Bound to the attack clip's events: the bite's zone on (and off again a moment later),
    // and off.
    void TriggerEnable();
    void TriggerDisabled();
    Routine Dead();

    [[nodiscard]] float timeElapsed() const { return TimeElapsed; }

private:
    void Chase();
    // The attack zone the toggles switch: this creature's own, else a published one.
    [[nodiscard]] Collider* AttackZone() const;

    float freshSearchAt_ = -1e9f;  // when its path was last searched afresh (PathBudget)
};

}  // namespace ff::game
