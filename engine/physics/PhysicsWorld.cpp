// The world system itself: the Bullet world's set-up and the order of a fixed step. Each part
// of the work lives in detail/, one concern a file.
#include "engine/physics/PhysicsWorld.h"

#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

PhysicsWorld::Impl::Impl(PhysicsWorld& world)
    : owner(world), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
    dispatcher.impl = this;
    filter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(btVector3(0, 0, 0));  // each body gets its own
}

PhysicsWorld::Impl::~Impl() {
    for (JointRec& j : joints)
        if (j.constraint) dynamics.removeConstraint(j.constraint.get());
    for (BodyRec& b : bodies)
        if (b.inWorld) dynamics.removeRigidBody(b.body.get());
    for (ColliderRec& c : colliders) {
        if (c.object) dynamics.removeCollisionObject(c.object.get());
        c.collider->slot_ = -1;
    }
    for (BodyRec& b : bodies)
        b.rb->slot_ = -1;
    for (JointRec& j : joints)
        j.joint->slot_ = -1;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {
    // A press on a collider (triggers too, as on a phone) goes to its object.
    world.pointerObjects().SetRayPicker(this, [this](const Ray& ray) -> GameObject* {
        RaycastHit hit;
        if (!Raycast(ray.origin, ray.direction, &hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                     QueryTriggerInteraction::Collide))
            return nullptr;
        return hit.gameObject();
    });
}

PhysicsWorld::~PhysicsWorld() {
    world_.pointerObjects().Clear(this);
}

void PhysicsWorld::ObjectRemoved(GameObject& object) {
    // Normally each component has left already (switched off on removal); this is the net.
    for (const auto& c : object.components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get()); col != nullptr && col->slot_ >= 0)
            RemoveCollider(*col);
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->slot_ >= 0) RemoveBody(*rb);
        if (auto* j = dynamic_cast<HingeJoint*>(c.get()); j != nullptr && j->slot_ >= 0) RemoveJoint(*j);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& I = *impl_;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    if (!(dt > 0)) return;
    ++I.stepCount;
    I.SyncBefore(dt);
    const auto t1 = Clock::now();
    I.dynamics.stepSimulation(dt, 0, dt);
    const auto t2 = Clock::now();
    I.SyncAfter(dt);
    I.GatherContacts(dt);
    I.DiffTouches();
    I.Dispatch();
    const auto t3 = Clock::now();
    auto micros = [](auto d) { return std::chrono::duration<double, std::micro>(d).count(); };
    stats_.totalMicros = micros(t3 - t0);
    stats_.engineMicros = micros(t1 - t0) + micros(t3 - t2);
    ++stats_.steps;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        world_.log().Warning("Physics gravity " + LogText(gravity) + " is not finite; ignored");
        return;
    }
    gravity_ = gravity;
}

void PhysicsWorld::AfterLateUpdate() {
    if (drawColliderLines) DrawColliders();
}

}  // namespace ff
