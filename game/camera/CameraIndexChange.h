#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace ff::game {

// Cycles through a list of cameras, one active at a time, on the key C or a button.
class CameraIndexChange : public Behaviour {
    FF_CLASS(CameraIndexChange, Behaviour)
public:
    std::vector<Ref<Camera>> cameras;

    void Start() override;
    void Update() override;

    // The next camera of the list, after the last the first.
    void changeCamera();

    [[nodiscard]] int currentCamera() const { return currentCameraIndex_; }

private:
    void Enable(int index);

    int currentCameraIndex_ = 0;
};

}  // namespace ff::game
