#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace ff {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point = Vector3::zero;
    Vector3 normal = Vector3::zero;  // world, pointing from the other collider towards this one
    float separation = 0;            // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact as the behaviours of one side see it: `collider` is the other side's.
// Pointers are valid during the callback.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;            // the other side's body, nullptr when it is static
    Vector3 relativeVelocity = Vector3::zero;  // other minus this, at the time of contact
    std::vector<ContactPoint> contacts;

    [[nodiscard]] GameObject* gameObject() const;
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace ff
