#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace ff::game {

// Assembles the gun: each press of the arrange button moves the next part to its place in one
// second; presses during a move are ignored. The last part zooms the camera to the shooting
// field of view and hands over to the fire button.
class GunPropsAdjustments : public Behaviour {
    FF_CLASS(GunPropsAdjustments, Behaviour)
public:
    std::vector<Vector3> TargetPosition;      // local positions, in assembly order
    std::vector<Ref<GameObject>> TargetObject;  // the parts, same order
    int currentIndex = 0;
    bool PlacedPerfectly = false;  // a part is moving
    bool AssemleCompleted = false;
    float ShootingFieldOfView = 40;
    Ref<Camera> mainCam;

    void Start() override;
    void Update() override;

    void OnSetPosition();

private:
    void OnPartPlaced();
};

}  // namespace ff::game
