/*
 * Resolves the object, transform and body behind a collision or ray hit through its collider
 * pointer, giving nullptr when there is no collider. Nothing is cached, so a call needs the
 * collider to be still alive.
 */
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

namespace ff {

GameObject* Collision::gameObject() const {
    return collider != nullptr ? &collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider != nullptr ? &collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider != nullptr ? &collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

}  // namespace ff
