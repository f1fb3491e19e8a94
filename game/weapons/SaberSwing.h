#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Swings the held saber with the pointer while its blade is lit: the drag from where the press
// began tilts the hand sideways and forwards (a press on the light button that slides on
// swings the blade it lit), and the hand eases back upright once the drag ends or the blade
// goes dark. Scene content: how the saber is held is the saber scene's own business.
class SaberSwing : public Behaviour {
    FF_CLASS(SaberSwing, Behaviour)
public:
    Ref<Transform> hand;            // the pivot the sabers hang from
    float degreesPerPixel = 0.3f;   // tilt per pixel of drag
    float maxSideways = 70;         // degrees either way, left and right
    float maxForward = 40;          // degrees either way, towards and away from the view
    float followRate = 14;          // how fast the hand follows, per second

    void Start() override;
    void Update() override;

    // The tilt the hand is at now, in degrees (x forwards, z sideways).
    [[nodiscard]] float forward() const { return forward_; }
    [[nodiscard]] float sideways() const { return sideways_; }

private:
    Quaternion rest_ = Quaternion::identity();
    bool dragging_ = false;
    Vector3 from_{};
    float forward_ = 0;
    float sideways_ = 0;
};

}  // namespace ff::game
