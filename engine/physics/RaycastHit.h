#pragma once

#include "engine/math/Vector3.h"

namespace ff {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether a query sees triggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray met. `collider` is valid until the end of the frame's destroy pass.
struct RaycastHit {
    Vector3 point = Vector3::zero;
    Vector3 normal = Vector3::zero;
    float distance = 0;
    Collider* collider = nullptr;

    [[nodiscard]] GameObject* gameObject() const;
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] Rigidbody* rigidbody() const;
};

}  // namespace ff
