#include "addons/weaponkit/Projectile.h"

#include "addons/fxkit/ImpactEffects.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ff {

FF_REGISTER(Projectile) { t.FF_FIELD(Speed).FF_FIELD(LifeTime); }

void Projectile::OnEnable() {
    // The pool places a copy before it activates it, so this is the launch point.
    lastPosition_ = transform().position();
    launchedAt_ = Time::time();
    hasHit_ = false;
    lastHit_ = {};
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
}

void Projectile::FixedUpdate() {
    Transform& self = transform();
    if (Speed > 0) self.SetPosition(self.position() + self.forward() * (Speed * Time::fixedDeltaTime()));
    const Vector3 now = self.position();
    const Vector3 path = now - lastPosition_;
    const float length = path.magnitude();
    if (length > 1e-6f) {
        const Vector3 direction = path / length;
        RaycastHit hit;
        Vector3 from = lastPosition_;
        float left = length;
        // Skip what the shot passes through (its own collider, its owner, ignored tags).
        for (int tries = 0; tries < 8 && Physics::Raycast(from, direction, hit, left, layerMask,
                                                          QueryTriggerInteraction::Ignore);
             ++tries) {
            GameObject* struck = hit.gameObject();
            if (struck != nullptr && struck != &gameObject() && !Ignores(*struck)) {
                Impact(hit);
                return;
            }
            const float advance = hit.distance + 1e-3f;
            from = from + direction * advance;
            left -= advance;
            if (left <= 0) break;
        }
    }
    lastPosition_ = now;
    if (LifeTime > 0 && Time::time() - launchedAt_ >= LifeTime) WeaponSystem::Return(gameObject());
}

void Projectile::Impact(const RaycastHit& hit) {
    hasHit_ = true;
    lastHit_ = hit;
    transform().SetPosition(hit.point);
    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    GameObject& struck = *hit.gameObject();
    const bool creature = ApplyTo(struck);
    ImpactEffects::Spawn(hit.point, hit.normal, struck, creature);
    WeaponSystem::Return(gameObject());
}

}  // namespace ff
