#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace ff::game {

// The chase camera: each physics step it eases towards a point held at an offset from the
// target (in the target's own axes or in world axes) and looks at a second offset point,
// optionally rolling with the target's up vector on slopes.
class CameraController : public Behaviour {
    FF_CLASS(CameraController, Behaviour)
public:
    Ref<GameObject> target;
    Vector3 lookAtOffset{0, 0, 0};     // x right, y up, z forward
    Vector3 followPosition{0, 2, -5};  // x right, y up, z forward
    bool useRotation = true;
    bool tiltWithSlopes = false;
    float followSpeed = 5;

    // The last controller that started; never cleared, so it tests empty once its scene goes.
    static inline Ref<CameraController> Static{"CameraController::Static"};

    void Start() override;
    void FixedUpdate() override;

    // Behind the target at once, with a level view.
    void SetMiningPosition();

private:
    void FollowCamera();
    // Always in the target's own axes, whatever useRotation says.
    void SnapBehindTarget();

    Vector3 goalPos_;
    Vector3 finalLookPos_;
    Ref<Camera> _camera_;
    Quaternion goalRot_;
};

}  // namespace ff::game
