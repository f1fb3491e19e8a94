#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Spin-by-drag for a showcased model: a drag on the model spins it about the vertical axis;
// let go, the spin coasts and dies out. The model's AutoMoveAndRotate is off from the touch
// until 4 seconds after the release; touching again in between puts that off once more.
class TouchControl : public Behaviour {
    FF_CLASS(TouchControl, Behaviour)
public:
    void Update() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseDrag() override;

    [[nodiscard]] Vector3 spin() const { return theSpeed_; }
    [[nodiscard]] bool dragging() const { return isDragging_; }

private:
    void EnableScript();
    void SetSpinner(bool on);

    float rotationSpeed_ = 1;  // degrees of yaw per unit of spin per frame
    float lerpSpeed_ = 1;      // decay rate of the coasting spin
    Vector3 theSpeed_;         // x is the yaw
    Vector3 avgSpeed_;         // the smoothed drag, handed over as the coasting spin
    bool isDragging_ = false;
};

}  // namespace ff::game
