#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ff {

FF_ENUM(CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2},
        {"ContinuousSpeculative", 3})
FF_ENUM(RigidbodyInterpolation, {"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2})

FF_REGISTER(Rigidbody) {
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Field("interpolation", &Rigidbody::interpolation)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
}

Rigidbody::~Rigidbody() {
    if (slot_ >= 0) {
        if (auto* pw = gameObject().world().FindSystem<PhysicsWorld>()) pw->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddBody(*this);
}
void Rigidbody::OnDisable() {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) pw->RemoveBody(*this);
}

}  // namespace ff
