#include "game/camera/TouchControl.h"

#include "engine/render/Camera.h"
#include "game/camera/AutoMoveAndRotate.h"

namespace ff::game {

namespace {

constexpr double kSpinnerBackAfter = 4;

}  // namespace

FF_REGISTER(TouchControl) {
    // Scheduled by name on release, so it is found through this table.
    t.FF_OP(EnableScript);
}

void TouchControl::SetSpinner(bool on) {
    if (auto* spinner = GetComponent<AutoMoveAndRotate>()) spinner->SetEnabled(on);
}

void TouchControl::OnMouseDrag() {
    isDragging_ = true;
}

void TouchControl::OnMouseDown() {
    SetSpinner(false);
    CancelInvoke();
}

void TouchControl::OnMouseUp() {
    Invoke("EnableScript", kSpinnerBackAfter);
}

void TouchControl::EnableScript() {
    SetSpinner(true);
}

void TouchControl::Update() {
    const float dt = Time::deltaTime();
    const bool held = Input::GetMouseButton(0);
    if (held && isDragging_) {
        const float mx = Input::GetAxis("Mouse X");
        const float my = Input::GetAxis("Mouse Y");
        theSpeed_ = {-mx, my, 1};
        const float t = math::Clamp01(dt * 200);
        avgSpeed_ += (Vector3{-mx, my, 1} - avgSpeed_) * t;
    } else {
        if (!held && isDragging_) {
            // The release hands the smoothed drag over as the coasting spin.
            isDragging_ = false;
            theSpeed_ = avgSpeed_;
        }
        theSpeed_ += (Vector3::zero - theSpeed_) * math::Clamp01(dt * lerpSpeed_);
    }
    // Without a main camera the model turns about world up, as under a level view.
    const Camera* main = Camera::main();
    const float up = main != nullptr ? main->transform().up().y : 1.0f;
    // Per frame, not per second: the axes already give the frame's movement.
    transform().Rotate(Vector3{0, up * theSpeed_.x * rotationSpeed_, 0}, Space::World);
}

}  // namespace ff::game
