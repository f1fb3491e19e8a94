/*
 * Places the camera behind its target at start, then closes part of the remaining gap on each
 * physics step and aims from the position just reached. The start and the mining view share one
 * snap that skips the easing; later steps go on easing from wherever it left the camera.
 */
#include "game/camera/CameraController.h"

namespace ff::game {

namespace {

// The point `offset` (x right, y up, z forward) in the axes of `t`.
Vector3 InOwnAxes(const Transform& t, const Vector3& offset) {
    return t.position() + t.forward() * offset.z + t.up() * offset.y + t.right() * offset.x;
}

}  // namespace

FF_REGISTER(CameraController) {
    t.FF_FIELD(target)
        .FF_FIELD(lookAtOffset)
        .FF_FIELD(followPosition)
        .FF_FIELD(useRotation)
        .FF_FIELD(tiltWithSlopes)
        .FF_FIELD(followSpeed)
        .FF_OP(SetMiningPosition);
}

void CameraController::Start() {
    Static = this;
    _camera_ = GetComponent<Camera>();
    SnapBehindTarget();
}

void CameraController::FixedUpdate() {
    FollowCamera();
}

void CameraController::SnapBehindTarget() {
    transform().SetPosition(InOwnAxes(target->transform(), followPosition));
}

void CameraController::SetMiningPosition() {
    SnapBehindTarget();
    // Zero angles face world forward whatever the target's heading, and the next FollowCamera
    // turns the view again.
    transform().SetEulerAngles(Vector3::zero);
}

void CameraController::FollowCamera() {
    const Transform& t = target->transform();
    if (useRotation) {
        goalPos_ = InOwnAxes(t, followPosition);
        finalLookPos_ = InOwnAxes(t, lookAtOffset);
    } else {
        goalPos_ = t.position() + followPosition;
        finalLookPos_ = t.position() + lookAtOffset;
    }

    Transform& self = transform();
    // With followSpeed 5 and a 0.02 s step the ease is 0.1, so a tenth of the gap closes; the
    // clamp at 1 keeps a large product from overshooting the goal.
    const float ease = math::Clamp(followSpeed * Time::fixedDeltaTime(), 0.0f, 1.0f);
    const Vector3 position = self.position() + (goalPos_ - self.position()) * ease;
    self.SetPosition(position);

    if (tiltWithSlopes) {
        // Aims from the eased position rather than goalPos_, because the camera may still lag
        // behind that goal.
        goalRot_ = Quaternion::LookRotation(finalLookPos_ - position, t.up());
        // Per step, not per second: the roll settles in a fixed number of steps.
        self.SetRotation(Quaternion::Lerp(self.rotation(), goalRot_, followSpeed * 0.05f));
    } else {
        self.LookAt(finalLookPos_, Vector3::up);
    }
}

}  // namespace ff::game
