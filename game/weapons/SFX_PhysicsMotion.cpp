/*
 * Sets up a projectile's body and collider on waking, then pushes it when run. Awake caches the
 * Rigidbody that Run uses; if there is none, the error is logged in Awake and Run stops after the
 * base class's part.
 */
#include "game/weapons/SFX_PhysicsMotion.h"

#include "addons/fxkit/CollisionProvider.h"

namespace ff::game {

FF_REGISTER(SFX_PhysicsMotion) {
    t.FF_FIELD(ColliderRadius)
        .FF_FIELD(Speed)
        .FF_FIELD(Mass)
        .FF_FIELD(Drag)
        .FF_FIELD(UseGravity)
        .FF_FIELD(ForceMode)
        .FF_FIELD(Target)
        .FF_FIELD(DestroyAfterCollision)
        .FF_FIELD(DestroyAfterCollisionTimeout);
}

void SFX_PhysicsMotion::Awake() {
    _rigidbody = GetComponent<Rigidbody>();
    if (Rigidbody* body = _rigidbody.get()) {
        body->mass = Mass;
        body->drag = Drag;
        body->useGravity = UseGravity;
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        body->interpolation = RigidbodyInterpolation::Interpolate;
    } else {
        Debug::LogError("SFX_PhysicsMotion: no Rigidbody on '" + gameObject().path() + "'");
    }
    _sphereCollider = gameObject().AddComponent<SphereCollider>();
    if (SphereCollider* sphere = _sphereCollider.get()) sphere->SetRadius(ColliderRadius);
    if (CollisionProvider* provider = GetComponent<CollisionProvider>()) {
        // The flag and the timeout are read when a collision is reported, not when subscribing, so
        // later changes to them still count.
        provider->Subscribe([this](const Collision&) {
            if (DestroyAfterCollision) world().Destroy(&gameObject(), DestroyAfterCollisionTimeout);
        });
    }
}

void SFX_PhysicsMotion::Run() {
    ControlledObject::Run();
    Rigidbody* body = _rigidbody.get();
    if (body == nullptr) return;
    // Normalized, so the distance to the target does not change the push; Speed alone sets its
    // size.
    const Vector3 direction =
        Target ? (Target->position() - transform().position()).normalized() : transform().forward();
    body->AddForce(direction * Speed, ForceMode);
}

}  // namespace ff::game
