#include "game/weapons/SaberSwing.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "game/weapons/SaberLightController.h"

namespace ff::game {

FF_REGISTER(SaberSwing) {
    t.FF_FIELD(hand).FF_FIELD(degreesPerPixel).FF_FIELD(maxSideways).FF_FIELD(maxForward).FF_FIELD(followRate);
}

void SaberSwing::Start() {
    if (hand) rest_ = hand->localRotation();
}

void SaberSwing::Update() {
    if (!hand) return;
    const bool lit = SaberLightController::instance && SaberLightController::instance->LaserActive;
    float wantForward = 0;
    float wantSideways = 0;
    if (lit && Input::GetMouseButton(0)) {
        const Vector3 at = Input::mousePosition();
        if (!dragging_) {
            dragging_ = true;
            from_ = at;
        }
        // Dragging right leans the blade right (a negative turn about the view axis); dragging
        // up tips it away from the view.
        wantSideways = math::Clamp(-(at.x - from_.x) * degreesPerPixel, -maxSideways, maxSideways);
        wantForward = math::Clamp((at.y - from_.y) * degreesPerPixel, -maxForward, maxForward);
    } else {
        dragging_ = false;
    }
    // Eased in game time: a pause holds the swing where it is.
    const float follow = 1 - std::exp(-followRate * Time::deltaTime());
    forward_ += (wantForward - forward_) * follow;
    sideways_ += (wantSideways - sideways_) * follow;
    hand->SetLocalRotation(rest_ * Quaternion::Euler(forward_, 0, sideways_));
}

}  // namespace ff::game
