#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"

namespace ff::game {

class EnemyHealth;

// A ground creature's wandering: every few seconds it draws a point in a rectangle around
// where it started and a mood (walk, stand, run), turns towards the point, walks its
// character controller there with the mood's clip, and falls when it leaves the ground. It
// knows nothing of the player; a chaser on the same object switches it off and on.
// A creature whose EnemyHealth says it died stops for good (see CreatureDeath.h).
class Enemy : public Behaviour {
    FF_CLASS(Enemy, Behaviour)
public:
    static constexpr float kGravity = -90;   // fall speed gained per second, times GravityMult
    static constexpr float kFadeLength = 0.3f;
    // A contact whose normal points up at least this much is the ground under the creature.
    static constexpr float kGroundNormalY = 0.7f;

    float GravityMult = 1;

private:
    float Slip = 1;  // how fast the move direction follows the wanted one

public:
    Ref<Animation> AnimationObject;
    float Speed = 3;
    float walkSpeed = 3;
    float RunSpeed = 3;
    float PatolDistance = 200;  // kept for the scenes; the patrol does not read it
    float AiDelayMax = 10;
    float AiDelayMin = 1;
    Vector3 targetPosition{0, 0, 0};
    std::string Idle = "Idle";
    std::string Walk = "Walk";
    std::string Run = "Run";
    float minPositionX = 200;
    float maxPostionX = 200;
    float minPositionZ = 200;
    float maxPositionZ = 200;
    int state = 0;  // 0 walk, 1 stand, 2 run

private:
    float fallvelocity = 0;
    Vector3 moveDirection{0, 0, 0};
    float timethink = 0;
    CharacterController* characterController = nullptr;
    Ref<AudioSource> sound;
    [[maybe_unused]] float timeSpent = 0;
    Vector3 startPosition;
    float targetX = 0;
    float targetZ = 0;
    Vector3 direction;

public:
    float DistanceToGround = 0.1f;

private:
    bool isGrounded = false;

public:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    [[nodiscard]] bool GroundChecking();
    Routine PlaySound();

    [[nodiscard]] float fallVelocity() const { return fallvelocity; }
    [[nodiscard]] float timeThink() const { return timethink; }
    [[nodiscard]] Vector3 startPoint() const { return startPosition; }
    [[nodiscard]] Vector3 moveDir() const { return moveDirection; }
    [[nodiscard]] bool grounded() const { return isGrounded; }

private:
    void Decide();
    void Turn(float dt);
    void Mood(float dt);
    void Steer(const std::string& clip, float speed, float dt);
    bool StoppedByDeath();
    [[nodiscard]] static bool IsGround(const Collision& collision);

    EnemyHealth* health_ = nullptr;  // the death flag on the same object, when it has one
};

}  // namespace ff::game
