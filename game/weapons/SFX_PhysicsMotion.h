#pragma once

#include "addons/fxkit/ControlledObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ff::game {

// A physics projectile of the effects: launched, its body is pushed towards the target (or
// along its forward); it may remove itself a while after its first reported collision.
class SFX_PhysicsMotion : public ControlledObject {
    FF_CLASS(SFX_PhysicsMotion, ControlledObject)
public:
    float ColliderRadius = 0.1f;
    float Speed = 0;
    float Mass = 0;
    float Drag = 0;
    bool UseGravity = false;
    ::ff::ForceMode ForceMode = ::ff::ForceMode::Force;
    Ref<Transform> Target;
    bool DestroyAfterCollision = false;
    float DestroyAfterCollisionTimeout = 0;

private:
    Ref<SphereCollider> _sphereCollider;
    Ref<Rigidbody> _rigidbody;

public:
    void Awake() override;
    void Run() override;
};

}  // namespace ff::game
