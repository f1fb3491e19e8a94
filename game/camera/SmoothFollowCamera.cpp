/*
 * Eases yaw and height separately, then rebuilds the position from them, so the horizontal
 * distance holds at once while heading and height lag. Without a target the camera stays where it
 * is.
 */
#include "game/camera/SmoothFollowCamera.h"

namespace ff::game {

FF_REGISTER(SmoothFollowCamera) {
    t.FF_FIELD(target).FF_FIELD(distance).FF_FIELD(height).FF_FIELD(heightDamping).FF_FIELD(rotationDamping);
}

void SmoothFollowCamera::Update() {
    const Transform* followed = target.get();
    if (followed == nullptr) return;
    const float dt = Time::deltaTime();
    const Vector3 at = followed->position();
    const float wantedYaw = followed->eulerAngles().y;
    const float wantedHeight = at.y + height;

    Transform& self = transform();
    // The short way across the 0/360 seam: from 10 to 350 turns through 0.
    const float yaw = math::LerpAngle(self.eulerAngles().y, wantedYaw, math::Clamp01(rotationDamping * dt));
    const float y = math::Lerp(self.position().y, wantedHeight, heightDamping * dt);

    // Only yaw goes in, so this vector is level and points ahead; subtracting it puts the camera
    // behind. At yaw 0 and distance 15 the camera's z is at.z - 15.
    const Vector3 back = Quaternion::Euler(0, yaw, 0) * Vector3::forward;
    self.SetPosition({at.x - back.x * distance, y, at.z - back.z * distance});
    self.LookAt(at, Vector3::up);
}

}  // namespace ff::game
