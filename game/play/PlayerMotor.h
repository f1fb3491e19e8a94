#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterController.h"
#include "game/camera/CameraController.h"

namespace ff::game {

// Walks the player on its character controller from the movement axes ("Horizontal",
// "Vertical": the keys or the on-screen stick), relative to the view: up on the stick is
// away from the camera. A light push walks, a full one runs; the body turns to face where
// it goes; gravity pulls it down slopes and off ledges; the controller keeps it out of
// walls. Its object's Animation plays the walk clip while it moves (faster when it runs)
// and the idle clip while it stands. It moves in the physics step, with the chase camera.
class PlayerMotor : public Behaviour {
    FF_CLASS(PlayerMotor, Behaviour)
public:
    float walkSpeed = 2.5f;  // units per second at the push `runFrom`
    float runSpeed = 5.5f;   // at a full push
    float runFrom = 0.7f;    // the push (0..1) past which the walk turns into a run
    float turnSpeed = 720;   // degrees per second
    // Whose forward is "up" on the stick; empty: the main camera (world axes without one).
    Ref<Transform> view;
    // Pointed at this player when it comes on, so the one equipped player is followed.
    Ref<CameraController> followCamera;
    std::string walkClip = "Walk";
    std::string idleClip = "Idle";

    // The speed over the ground for a push of the stick (0..1).
    [[nodiscard]] float SpeedFor(float push) const;
    // The vertical speed gravity has built up (negative: falling).
    [[nodiscard]] float verticalSpeed() const { return verticalSpeed_; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Step(float dt);
    // The ground-plane direction for a push (x right, y up the stick); not normalised.
    [[nodiscard]] Vector3 DirectionFor(Vector2 push) const;
    void Animate(float speed);

    CharacterController* controller_ = nullptr;
    Animation* animation_ = nullptr;
    float verticalSpeed_ = 0;
};

}  // namespace ff::game
