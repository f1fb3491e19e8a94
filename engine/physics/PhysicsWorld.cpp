#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"

namespace ff {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Raycast(const Vector3&, const Vector3&, RaycastHit*, float, int, QueryTriggerInteraction) {
    return false;
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3&, const Vector3&, float, int,
                                                 QueryTriggerInteraction) {
    return {};
}
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3&, float, int, QueryTriggerInteraction) {
    return {};
}
void PhysicsWorld::IgnoreCollision(Collider&, Collider&, bool) {}
bool PhysicsWorld::GetIgnoreCollision(const Collider&, const Collider&) const {
    return false;
}
void PhysicsWorld::DrawColliders(const Color&, const Color&, const Color&) {}
void PhysicsWorld::FixedStep(float) {}
void PhysicsWorld::ObjectRemoved(GameObject&) {}
void PhysicsWorld::AddCollider(Collider&) {}
void PhysicsWorld::RemoveCollider(Collider&) {}
void PhysicsWorld::AddBody(Rigidbody&) {}
void PhysicsWorld::RemoveBody(Rigidbody&) {}
void PhysicsWorld::AddJoint(HingeJoint&) {}
void PhysicsWorld::RemoveJoint(HingeJoint&) {}
int PhysicsWorld::MoveController(CharacterController&, const Vector3&) {
    return 0;
}
float PhysicsWorld::HingeAngle(const HingeJoint&) const {
    return 0;
}

}  // namespace ff
