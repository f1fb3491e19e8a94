#pragma once

#include "addons/weaponkit/Damage.h"
#include "engine/physics/RaycastHit.h"

namespace ff {

// A shot in flight. It either rides its rigid body (pushed by the launcher, moved by the
// physics step) or, with `Speed` > 0, moves itself along its forward each step. Either way
// it sweeps a ray over the path of the last step, so a fast one cannot pass through a thin
// collider: the first collider on the path (not its owner's, not an ignored tag) stops it,
// takes one hit, gets the impact effect for its surface, and the projectile goes back to the
// pool. Unhit, it returns after `LifeTime` seconds.
class Projectile : public Damage {
    FF_CLASS(Projectile, Damage)
public:
    float Speed = 0;      // units per second when it moves itself; 0 rides the body
    float LifeTime = 5;   // seconds in flight before it is returned unhit
    int layerMask = ~(1 << 2);

    void OnEnable() override;
    void FixedUpdate() override;

    // Where it stopped and what it struck (for its owner and tests); cleared on launch.
    [[nodiscard]] bool hasHit() const { return hasHit_; }
    [[nodiscard]] const RaycastHit& lastHit() const { return lastHit_; }

private:
    void Impact(const RaycastHit& hit);

    Vector3 lastPosition_ = Vector3::zero;
    float launchedAt_ = 0;
    bool hasHit_ = false;
    RaycastHit lastHit_;
};

}  // namespace ff
