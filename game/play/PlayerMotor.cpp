#include "game/play/PlayerMotor.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace ff::game {

namespace {

// Below this push the stick counts as let go (a thumb resting on it, key smoothing tails).
constexpr float kDeadZone = 0.05f;
// Kept pressing down while on the ground, so walking down a slope does not hop off it.
constexpr float kGroundHold = -2.0f;
constexpr float kMaxFallSpeed = -50.0f;
// Below this speed the walk clip would only shuffle: the player stands.
constexpr float kWalkClipFrom = 0.1f;
constexpr float kClipFade = 0.2f;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

}  // namespace

FF_REGISTER(PlayerMotor) {
    t.FF_FIELD(walkSpeed)
        .FF_FIELD(runSpeed)
        .FF_FIELD(runFrom)
        .FF_FIELD(turnSpeed)
        .FF_FIELD(view)
        .FF_FIELD(followCamera)
        .FF_FIELD(walkClip)
        .FF_FIELD(idleClip);
}

void PlayerMotor::Awake() {
    controller_ = GetComponent<CharacterController>();
    animation_ = GetComponent<Animation>();
    if (controller_ == nullptr)
        world().log().Error("PlayerMotor on " + gameObject().DebugName() +
                            ": no CharacterController on the object to move; add one");
}

void PlayerMotor::OnEnable() {
    verticalSpeed_ = 0;
    if (followCamera) followCamera->target = &gameObject();
}

float PlayerMotor::SpeedFor(float push) const {
    push = math::Clamp01(push);
    if (push < kDeadZone) return 0;
    if (!(runFrom > 0 && runFrom < 1)) return runSpeed * push;
    if (push <= runFrom) return walkSpeed * push / runFrom;
    return math::Lerp(walkSpeed, runSpeed, (push - runFrom) / (1 - runFrom));
}

Vector3 PlayerMotor::DirectionFor(Vector2 push) const {
    const Transform* eye = view.get();
    if (eye == nullptr) {
        const Camera* main = Camera::main();
        eye = main != nullptr ? &main->transform() : nullptr;
    }
    if (eye == nullptr) return {push.x, 0, push.y};
    Vector3 forward = Flat(eye->forward());
    // A view straight down has no forward on the ground: its top edge points the way.
    if (forward.sqrMagnitude() < 1e-6f) forward = Flat(eye->up());
    forward = forward.normalized();
    const Vector3 right = Vector3::Cross(Vector3::up, forward);
    return right * push.x + forward * push.y;
}

void PlayerMotor::FixedUpdate() {
    Step(Time::fixedDeltaTime());
}

void PlayerMotor::Step(float dt) {
    if (controller_ == nullptr || !controller_->enabled()) return;
    const Vector2 push =
        Vector2::ClampMagnitude({Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")}, 1.0f);
    const float speed = SpeedFor(push.magnitude());
    Vector3 walk = Vector3::zero;
    if (speed > 0) {
        const Vector3 direction = DirectionFor(push);
        if (direction.sqrMagnitude() > 1e-8f) {
            walk = direction.normalized() * speed;
            Transform& self = transform();
            self.SetRotation(Quaternion::RotateTowards(self.rotation(), Quaternion::LookRotation(walk),
                                                       turnSpeed * dt));
        }
    }

    if (controller_->isGrounded() && verticalSpeed_ < 0) verticalSpeed_ = kGroundHold;
    verticalSpeed_ = std::fmax(verticalSpeed_ + Physics::gravity().y * dt, kMaxFallSpeed);
    const int flags = controller_->Move(Vector3{walk.x, verticalSpeed_, walk.z} * dt);
    if ((flags & kCollidedAbove) != 0 && verticalSpeed_ > 0) verticalSpeed_ = 0;
    // What it walked into slows the clip too: pressing into a wall is not a run.
    Animate(Flat(controller_->velocity()).magnitude());
}

void PlayerMotor::Animate(float speed) {
    if (animation_ == nullptr || !animation_->isActiveAndEnabled()) return;
    if (speed < kWalkClipFrom) {
        animation_->CrossFade(idleClip, kClipFade);
        return;
    }
    animation_->CrossFade(walkClip, kClipFade);
    if (AnimationState* state = animation_->GetState(walkClip); state != nullptr && walkSpeed > 0)
        state->speed = speed / walkSpeed;
}

}  // namespace ff::game
