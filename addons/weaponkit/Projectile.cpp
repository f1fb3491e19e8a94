#include "addons/weaponkit/Projectile.h"

#include <algorithm>

#include "addons/fxkit/ImpactEffects.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ff {

namespace {
constexpr int kIgnoreRaycastLayer = 2;
}  // namespace

FF_REGISTER(Projectile) { t.FF_FIELD(Speed).FF_FIELD(LifeTime); }

void Projectile::Awake() { body_ = GetComponent<Rigidbody>(); }

void Projectile::OnEnable() {
    // The pool places a copy before it activates it, so this is the launch point.
    lastPosition_ = transform().position();
    lastVelocity_ = Vector3::zero;
    launchedAt_ = Time::time();
    steps_ = 0;
    sweeps_ = 0;
    hasHit_ = false;
    lastHit_ = {};
    if (Rigidbody* body = body_.get()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
}

bool Projectile::FlewFreely(const Rigidbody& body, const Vector3& moved) const {
    // A discrete body may have tunnelled through something thin: always swept.
    if (Speed > 0 || body.isKinematic || body.collisionDetectionMode == CollisionDetectionMode::Discrete) return false;
    const float dt = Time::fixedDeltaTime();
    // It moved all the way its speed takes it (continuous detection stops it short of what
    // it meets) ...
    const float along = 1e-3f * body.velocity.magnitude() * dt + 1e-4f;
    if ((moved - body.velocity * dt).sqrMagnitude() > along * along) return false;
    // ... and, after the launch step's push, at the speed free flight gives (the solver
    // turns it at a contact).
    if (steps_ < 2) return true;
    Vector3 expected = lastVelocity_;
    if (body.useGravity) expected = expected + Physics::gravity() * dt;
    if (body.drag > 0) expected = expected / (1 + body.drag * dt);
    const float tolerance = 1e-3f * expected.magnitude() + 1e-2f;
    return (body.velocity - expected).sqrMagnitude() <= tolerance * tolerance;
}

bool Projectile::Sweep(const Vector3& from, const Vector3& direction, float length, RaycastHit& hit) {
    ++sweeps_;
    // The ray would meet the shot's own collider first (the body is ahead of where the path
    // starts): out of the query for the sweep, so one ray does.
    GameObject& self = gameObject();
    const int layer = self.layer();
    self.SetLayer(kIgnoreRaycastLayer);
    Vector3 at = from;
    float left = length;
    bool found = false;
    // Skip what the shot passes through (its owner, ignored tags, other shots).
    for (int tries = 0;
         tries < 8 && Physics::Raycast(at, direction, hit, left, layerMask, QueryTriggerInteraction::Ignore);
         ++tries) {
        GameObject* struck = hit.gameObject();
        if (struck != nullptr && struck != &self && !Ignores(*struck) && struck->GetComponent<Projectile>() == nullptr) {
            found = true;
            break;
        }
        const float advance = hit.distance + 1e-3f;
        at = at + direction * advance;
        left -= advance;
        if (left <= 0) break;
    }
    self.SetLayer(layer);
    return found;
}

void Projectile::FixedUpdate() {
    Transform& self = transform();
    if (Speed > 0) self.SetPosition(self.position() + self.forward() * (Speed * Time::fixedDeltaTime()));
    const Vector3 now = self.position();
    Rigidbody* body = Speed > 0 ? nullptr : body_.get();
    if (body == nullptr || !FlewFreely(*body, now - lastPosition_)) {
        // Along the path it took, or, for a body that met something (and may have bounced
        // back), along the way it was flying.
        Vector3 path = now - lastPosition_;
        float length = path.magnitude();
        if (body != nullptr && lastVelocity_.sqrMagnitude() > 1e-12f) {
            const float flight = lastVelocity_.magnitude() * Time::fixedDeltaTime();
            path = lastVelocity_;
            length = std::max(length, flight) + 0.1f;
        }
        RaycastHit hit;
        if (length > 1e-6f && Sweep(lastPosition_, path.normalized(), length, hit)) {
            Impact(hit);
            return;
        }
    }
    // Steps count from the first that moved it.
    if (steps_ > 0 || !(now == lastPosition_)) ++steps_;
    lastPosition_ = now;
    if (body != nullptr) lastVelocity_ = body->velocity;
    if (LifeTime > 0 && Time::time() - launchedAt_ >= LifeTime) WeaponSystem::Return(gameObject());
}

void Projectile::Impact(const RaycastHit& hit) {
    hasHit_ = true;
    lastHit_ = hit;
    transform().SetPosition(hit.point);
    if (Rigidbody* body = body_.get()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    GameObject& struck = *hit.gameObject();
    const bool creature = ApplyTo(struck);
    ImpactEffects::Spawn(hit.point, hit.normal, struck, creature);
    WeaponSystem::Return(gameObject());
}

}  // namespace ff
