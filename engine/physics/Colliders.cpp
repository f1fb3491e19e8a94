/*
 * Registers the collider shapes' fields, ties colliders to PhysicsWorld as they are enabled,
 * disabled or destroyed, and works out their sizes. Raw fields are clamped by the used... methods,
 * ScaledExtents applies an absolute scale and clamps again, and worldExtents and bounds build on
 * that.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ff {

FF_REGISTER(Collider) {
    t.FF_FIELD(isTrigger).FF_FIELD(center);
}
FF_REGISTER(BoxCollider) {
    t.FF_FIELD(size);
}
FF_REGISTER(SphereCollider) {
    t.FF_FIELD(radius);
}
FF_REGISTER(CapsuleCollider) {
    t.FF_FIELD(radius).FF_FIELD(height).FF_FIELD(direction);
}

Collider::~Collider() {
    // A slot still held means the world has a record of this collider. The flag is set first so
    // that RemoveCollider can see it.
    if (slot_ >= 0) {
        destroying_ = true;
        if (auto* pw = gameObject().world().FindSystem<PhysicsWorld>()) pw->RemoveCollider(*this);
    }
}

void Collider::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) pw->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr) {
            // The nearest body decides: a disabled one makes the collider static, even if a parent
            // further up has an enabled body.
            return rb->isActiveAndEnabled() ? rb : nullptr;
        }
    }
    return nullptr;
}

Vector3 Collider::worldExtents() const {
    const Vector3 s = transform().lossyScale();
    // Mirrored objects have negative scales, which UsableSize would otherwise cut to the smallest
    // size.
    return ScaledExtents({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const Vector3 e = worldExtents();
    // The box around the turned box: each world axis sums the turned half-axes. A controller's
    // capsule stays upright however its object turns.
    const Quaternion q =
        dynamic_cast<const CharacterController*>(this) != nullptr ? Quaternion::identity() : t.rotation();
    const Vector3 ax = q * Vector3{e.x, 0, 0};
    const Vector3 ay = q * Vector3{0, e.y, 0};
    const Vector3 az = q * Vector3{0, 0, e.z};
    Bounds b;
    b.center = t.TransformPoint(center);
    // Absolute values stop half-axes of opposite sign from cancelling. Half-sizes of 1 turned 45
    // degrees about y give 0.71 + 0.71 = 1.41 on x and z.
    b.extents = {std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                 std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                 std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return b;
}

Vector3 BoxCollider::usedSize() const {
    return {UsableSize(size.x), UsableSize(size.y), UsableSize(size.z)};
}
Vector3 BoxCollider::ScaledExtents(const Vector3& scale) const {
    const Vector3 half = usedSize() * 0.5f;
    // Clamped again because halving or a small scale can go below the minimum: size 0 is used as
    // 0.001, halved to 0.0005, and at scale 1 ends as 0.001.
    return {UsableSize(half.x * scale.x), UsableSize(half.y * scale.y), UsableSize(half.z * scale.z)};
}

float SphereCollider::usedRadius() const {
    return UsableSize(radius);
}
Vector3 SphereCollider::ScaledExtents(const Vector3& scale) const {
    const float r = UsableSize(usedRadius() * std::max({scale.x, scale.y, scale.z}));
    return {r, r, r};
}

float CapsuleCollider::usedRadius() const {
    return UsableSize(radius);
}
float CapsuleCollider::usedHeight() const {
    return std::max(UsableSize(height), 2 * usedRadius());
}
int CapsuleCollider::usedDirection() const {
    return (direction >= 0 && direction <= 2) ? direction : 1;
}
Vector3 CapsuleCollider::ScaledExtents(const Vector3& scale) const {
    const int axis = usedDirection();
    float round = 0;
    for (int i = 0; i < 3; ++i)
        if (i != axis) round = std::max(round, scale[i]);
    const float r = UsableSize(usedRadius() * round);
    Vector3 e{r, r, r};
    // The half height never drops below the radius. Radius 0.5 and height 2 along y at scale (4,
    // 1, 1) give r = 2 and a half height of 1, raised to 2: a sphere.
    e[axis] = std::max(UsableSize(usedHeight() * 0.5f * scale[axis]), r);
    return e;
}

}  // namespace ff
