#pragma once

#include "addons/weaponkit/Damage.h"
#include "engine/physics/RaycastHit.h"

namespace ff {

class Rigidbody;

// A shot in flight. It either rides its rigid body (pushed by the launcher, moved by the
// physics step) or, with `Speed` > 0, moves itself along its forward each step. Either way
// it sweeps a ray over the path of the last step, so a fast one cannot pass through a thin
// collider: the first collider on the path (not its owner's, not an ignored tag, not another
// shot) stops it, takes one hit, gets the impact effect for its surface, and the projectile
// goes back to the pool. Unhit, it returns after `LifeTime` seconds.
//
// A body with continuous collision detection cannot pass through a collider, so its path is
// swept only when the step did not carry it as free flight would have (it met something,
// or something pushed it): a shot in free flight costs no ray.
class Projectile : public Damage {
    FF_CLASS(Projectile, Damage)
public:
    float Speed = 0;      // units per second when it moves itself; 0 rides the body
    float LifeTime = 5;   // seconds in flight before it is returned unhit
    int layerMask = ~(1 << 2);

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    // Where it stopped and what it struck (for its owner and tests); cleared on launch.
    [[nodiscard]] bool hasHit() const { return hasHit_; }
    [[nodiscard]] const RaycastHit& lastHit() const { return lastHit_; }
    // Steps whose path was swept with a ray since launch.
    [[nodiscard]] int sweeps() const { return sweeps_; }

private:
    // Whether the body's last step was free flight, so nothing can lie on its path.
    [[nodiscard]] bool FlewFreely(const Rigidbody& body, const Vector3& moved) const;
    // The first thing struck from `from` along `direction` within `length`; true when one was.
    bool Sweep(const Vector3& from, const Vector3& direction, float length, RaycastHit& hit);
    void Impact(const RaycastHit& hit);

    Ref<Rigidbody> body_;
    Vector3 lastPosition_ = Vector3::zero;
    Vector3 lastVelocity_ = Vector3::zero;
    float launchedAt_ = 0;
    int steps_ = 0;
    int sweeps_ = 0;
    bool hasHit_ = false;
    RaycastHit lastHit_;
};

}  // namespace ff
