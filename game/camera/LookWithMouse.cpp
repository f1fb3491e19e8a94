/*
 * Splits mouse movement over two transforms: pitch is kept as a running total and written whole,
 * while yaw is added to the body as a turn each frame.
 */
#include "game/camera/LookWithMouse.h"

namespace ff::game {

FF_REGISTER(LookWithMouse) {
    t.FF_FIELD(mouseSensitivity).FF_FIELD(playerBody);
}

void LookWithMouse::Start() {
    Input::SetCursorLocked(true);
}

void LookWithMouse::Update() {
    Look();
}

void LookWithMouse::Look() {
    // The axes already give the frame's movement: no frame-time scaling.
    const float turn = mouseSensitivity * k_MouseSensitivityMultiplier;
    // Clamping the stored total, not just the view, lets the pitch leave a limit as soon as the
    // mouse reverses.
    xRotation_ = math::Clamp(xRotation_ - Input::GetAxis("Mouse Y") * turn, -90.0f, 90.0f);
    transform().SetLocalRotation(Quaternion::Euler(xRotation_, 0, 0));
    playerBody->Rotate(Vector3{0, Input::GetAxis("Mouse X") * turn, 0}, Space::Self);
}

}  // namespace ff::game
