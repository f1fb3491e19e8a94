/*
 * Keeps one camera object of a list active: the start switches off all but the first, and each
 * change switches the old one off before the next goes on. With an empty list both return early.
 */
#include "game/camera/CameraIndexChange.h"

#include <string>

namespace ff::game {

FF_REGISTER(CameraIndexChange) {
    t.FF_FIELD(cameras).FF_OP(changeCamera);
}

void CameraIndexChange::Enable(int index) {
    GameObject& object = At(cameras, index, "cameras")->gameObject();
    object.SetActive(true);
    Debug::Log("Camera with name: " + object.name() + ", is now enabled");
}

void CameraIndexChange::Start() {
    currentCameraIndex_ = 0;
    if (cameras.empty()) return;
    for (int i = 1; i < static_cast<int>(cameras.size()); ++i)
        At(cameras, i, "cameras")->gameObject().SetActive(false);
    Enable(0);
}

void CameraIndexChange::Update() {
    if (Input::GetKeyDown(KeyCode::C)) changeCamera();
}

void CameraIndexChange::changeCamera() {
    if (cameras.empty()) return;
    ++currentCameraIndex_;
    Debug::Log("C button has been pressed. Switching to the next camera");
    // The index has already moved on, hence the - 1: with three cameras, 2 becomes 3, entry 2 goes
    // off and the index then wraps to 0.
    At(cameras, currentCameraIndex_ - 1, "cameras")->gameObject().SetActive(false);
    if (currentCameraIndex_ >= static_cast<int>(cameras.size())) currentCameraIndex_ = 0;
    Enable(currentCameraIndex_);
}

}  // namespace ff::game
