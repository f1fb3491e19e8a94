// Rigid-body records: building a body from its colliders, handing settings to Bullet, and the
// poses and velocities passed to the solver before a step and read back after it.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

// Gives the body a collision shape made from its child colliders, with the body out of the Bullet
// world while that changes. FinishRebuild then calls ApplySettings, which puts it back if it has
// children; with none it gets an empty compound and stays out.
void PhysicsWorld::Impl::RebuildBody(int slot) {
    BodyRec& b = Body(slot);
    b.dirty = false;
    if (b.inWorld) {
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    Transform& t = b.rb->transform();
    if (!FinitePose(t.position(), t.rotation())) {
        b.dirty = true;  // out of the world until its pose is sane again
        return;
    }
    const btTransform bodyPose = Pose(t.position(), t.rotation());
    // Takes world poses into the body's space: for an unrotated body at (5, 0, 0), a collider at
    // (5, 1, 0) lands at (0, 1, 0).
    const btTransform toLocal = bodyPose.inverse();
    // The Bullet body holds only a raw pointer to its shape, so both paths below must set a new
    // one before the body is used again.
    b.compound.reset();
    if (b.children.size() == 1) {
        // One collider at the body's own pose: the body uses its shape directly, which
        // Bullet handles much faster than a compound of one.
        ColliderRec& r = Rec(b.children[0]);
        FrameOf(*r.collider, false, r.pos, r.rot);
        const btTransform local = toLocal * Pose(r.pos, r.rot);
        // The offset must be under 1e-6 units. The absolute value of w is taken because q and -q
        // are the same rotation.
        if (local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().w()) > 1 - 1e-7f) {
            b.body->setCollisionShape(r.shape.get());
            FinishRebuild(b, t, bodyPose);
            return;
        }
    }
    // `false` leaves out Bullet's tree over the children; the count only reserves room.
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    for (int child : b.children) {
        ColliderRec& r = Rec(child);
        FrameOf(*r.collider, false, r.pos, r.rot);
        b.compound->addChildShape(toLocal * Pose(r.pos, r.rot), r.shape.get());
    }
    b.body->setCollisionShape(b.compound.get());
    FinishRebuild(b, t, bodyPose);
}

void PhysicsWorld::Impl::FinishRebuild(BodyRec& b, Transform& t, const btTransform& bodyPose) {
    b.body->setWorldTransform(bodyPose);
    // Moved along with the pose, so that Bullet does not see a motion from the old place to the
    // new.
    b.body->setInterpolationWorldTransform(bodyPose);
    // No used mass is negative, so -1 always differs and makes ApplySettings work out the inertia
    // for the new shape. The -1 in ccd does the same for the sweep radius.
    b.mass = -1;  // mass properties again, now that the shape changed
    b.ccd = -1;
    // Recorded as though a step had written it, so SyncBefore does not take the present pose for a
    // move.
    b.written = t.position();
    b.writtenRot = t.rotation();
    b.writtenChanges = t.changeCount();
    b.hasWritten = true;
    // 0.02 stands in while no step length is known; the damping is worked out again once the real
    // one differs.
    ApplySettings(b, b.dragDt > 0 ? b.dragDt : 0.02f);  // puts it in the world when it has a shape
}

// Mass, damping, gravity, freezing and continuous detection, when they changed.
void PhysicsWorld::Impl::ApplySettings(BodyRec& b, float dt) {
    // BodyRec remembers the values last handed to Bullet, and the blocks below act only on a
    // difference. Their order matters: the kind and mass are settled before the body enters the
    // world, because Bullet files it by them.
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const float mass = rb.usedMass();
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        // Forces the mass block to run even if the mass is the same, since that is where the
        // kinematic flag is set or cleared.
        b.mass = -1;
        if (b.inWorld) {  // the broadphase learns the new kind through a fresh entry
            dynamics.removeRigidBody(&body);
            b.inWorld = false;
        }
    }
    if (mass != b.mass) {
        // A rebuild resets b.mass and comes through here again; badMass keeps the same bad value,
        // say -5, from being logged each time.
        if (mass != rb.mass && rb.mass != b.badMass) {
            owner.world_.log().Warning(rb.DebugName() + ": mass " + LogText(rb.mass) +
                                       " is not positive; using " + LogText(mass));
            b.badMass = rb.mass;
        }
        b.mass = mass;
        if (b.kinematic) {
            // Bullet expects a kinematic body to have zero mass. It is also kept from sleeping, as
            // code may move it at any step.
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            if (!b.children.empty() && body.getCollisionShape() != nullptr) {
                body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            } else {
                // With no shape to compute from, the mass itself serves as the inertia about each
                // axis.
                inertia.setValue(mass, mass, mass);
            }
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Forced, because a plain setActivationState does not leave the DISABLE_DEACTIVATION
            // set while the body was kinematic.
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        // The world-space inertia is derived from the values just set, so it has to follow
        // setMassProps.
        body.updateInertiaTensor();
    }
    // A body without colliders stays out of Bullet; SyncAfter moves it instead.
    if (!b.inWorld && !b.children.empty() && b.body->getCollisionShape() != nullptr) {
        dynamics.addRigidBody(&body, kGroupBody, kGroupAll);
        b.inWorld = true;
    }
    // The step length is compared too, since the converted damping depends on it.
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dragDt) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.dragDt = dt;
        // The engine's drag takes v / (1 + drag * dt) each step; Bullet takes (1 - d)^dt.
        auto damping = [dt](float drag) {
            if (!(drag > 0) || !(dt > 0)) return 0.0f;
            // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 -
            // 1.02^-50, about 0.63, and one step then leaves 0.37^0.02, about 0.98 of the speed,
            // which is 1 / 1.02.
            return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
        };
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
    const Vector3 g = rb.useGravity && !b.kinematic ? owner.gravity_ : Vector3::zero;
    if (!(g == b.gravity)) {
        b.gravity = g;
        body.setGravity(ToBt(g));
    }
    // freezeRotation adds the three rotation bits: kFreezePositionY (4) with it gives 4 | 112 =
    // 116, so the linear factor is (1, 0, 1) and the angular one (0, 0, 0).
    const int frozen = rb.constraints | (rb.freezeRotation ? kFreezeRotation : 0);
    if (frozen != b.factors) {
        b.factors = frozen;
        body.setLinearFactor(btVector3((frozen & kFreezePositionX) ? 0 : 1,
                                       (frozen & kFreezePositionY) ? 0 : 1,
                                       (frozen & kFreezePositionZ) ? 0 : 1));
        body.setAngularFactor(btVector3((frozen & kFreezeRotationX) ? 0 : 1,
                                        (frozen & kFreezeRotationY) ? 0 : 1,
                                        (frozen & kFreezeRotationZ) ? 0 : 1));
    }
    // The three continuous modes are treated alike.
    const int ccd = rb.collisionDetectionMode == CollisionDetectionMode::Discrete ? 0 : 1;
    if (ccd != b.ccd) {
        b.ccd = ccd;
        float radius = 0;
        if (ccd != 0 && !b.children.empty() && body.getCollisionShape() != nullptr) {
            btVector3 lo, hi;
            body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            // Half the thinnest side, so the swept sphere fits inside the shape. Half sizes of 1,
            // 0.5 and 0.1 give a threshold of 0.05 and a sphere of 0.08. The floor keeps a flat
            // shape above zero, because a zero threshold turns the sweep off.
            radius = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
        }
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.8f);
    }
}

// Carries what game code changed since the last step into Bullet. Pose and velocities are passed
// on only where they differ from what SyncAfter last recorded, because setting them also wakes the
// body and would keep it from ever resting.
void PhysicsWorld::Impl::SyncBefore(float dt) {
    // Shapes first: a changed size, scale, centre or trigger flag rebuilds the collider;
    // statics, triggers on bodies and controllers follow their transforms.
    RefreshShapes();
    for (BodyRec& b : bodies) {
        Rigidbody& rb = *b.rb;
        Transform& t = rb.transform();
        // Nothing moved the transform since the step wrote it: the pose is that one.
        const bool untouched = b.hasWritten && t.changeCount() == b.writtenChanges;
        if (!untouched && !FinitePose(t.position(), t.rotation())) {
            owner.world_.log().Warning(rb.DebugName() + ": its pose is not finite; put back where it was");
            if (b.hasWritten) t.SetPositionAndRotation(b.written, b.writtenRot);
            // Checked again because there may have been no recorded pose to go back to; the origin
            // is the last resort.
            if (!FinitePose(t.position(), t.rotation()))
                t.SetPositionAndRotation(Vector3::zero, Quaternion::identity());
        }
        // Comes before the branches below, which rely on the kinematic and inWorld values it
        // updates.
        ApplySettings(b, dt);
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            const Vector3 p = rb.hasTarget_ ? rb.targetPosition_ : t.position();
            const Quaternion q = rb.hasTargetRotation_ ? rb.targetRotation_ : t.rotation();
            // Worked out before the new pose overwrites the old one: going from x = 1 to x = 1.1
            // in 0.02 s is 5 units a second.
            b.preVelocity =
                b.inWorld ? (p - FromBt(body.getWorldTransform().getOrigin())) / dt : Vector3::zero;
            body.setWorldTransform(Pose(p, q));
            continue;
        }
        if (!b.inWorld) {  // no collider: moved after the step, forces included
            b.preVelocity = rb.velocity;
            continue;
        }
        if (!untouched) {
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            // The change count can rise without the pose ending up different, so the values
            // decide. A real difference is a teleport: the body is placed there and woken.
            if (!b.hasWritten || !(p == b.written) || !(q == b.writtenRot)) {
                body.setWorldTransform(Pose(p, q));
                body.setInterpolationWorldTransform(Pose(p, q));
                body.activate(true);
                if (b.inWorld) dynamics.updateSingleAabb(&body);
            }
        }
        if (!IsFinite(rb.velocity)) {
            owner.world_.log().Warning(rb.DebugName() + ": velocity is not finite; set to zero");
            rb.velocity = Vector3::zero;
        }
        if (!IsFinite(rb.angularVelocity)) rb.angularVelocity = Vector3::zero;
        if (!(rb.velocity == b.lastVelocity)) {
            // The factor is 0 on frozen axes, so a velocity set by code cannot move the body along
            // them.
            body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
            body.activate(true);
        }
        if (!(rb.angularVelocity == b.lastAngular)) {
            body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
            body.activate(true);
        }
        if (!(rb.force_ == Vector3::zero)) {
            body.applyCentralForce(ToBt(rb.force_));
            body.activate(true);
        }
        if (!(rb.torque_ == Vector3::zero)) {
            body.applyTorque(ToBt(rb.torque_));
            body.activate(true);
        }
        if (!(rb.angularImpulse_ == Vector3::zero)) {
            body.applyTorqueImpulse(ToBt(rb.angularImpulse_));
            body.activate(true);
        }
        // The sums belong to this step alone; left in place they would be applied again in the
        // next.
        rb.force_ = rb.torque_ = rb.angularImpulse_ = Vector3::zero;
        if (rb.wake_) body.activate(true);
        rb.wake_ = false;
        // The velocity the body enters the step with, before contacts change it.
        b.preVelocity = FromBt(body.getLinearVelocity());
    }
    // Runs last, when the bodies already have their settings and poses for this step.
    SyncJoints(dt);
}

// Writes the result of the step back to the components and transforms. A body is either kinematic,
// without collider, asleep throughout, or simulated; whichever it is, the pose it ends with is
// recorded for the next SyncBefore to compare against.
void PhysicsWorld::Impl::SyncAfter(float dt) {
    for (BodyRec& b : bodies) {
        Rigidbody& rb = *b.rb;
        Transform& t = rb.transform();
        // Shifted first, while currentPosition_ still holds the pose from the step before.
        rb.previousPosition_ = rb.currentPosition_;
        rb.previousRotation_ = rb.currentRotation_;
        if (b.kinematic) {
            if (rb.hasTarget_) t.SetPosition(rb.targetPosition_);
            if (rb.hasTargetRotation_) t.SetRotation(rb.targetRotation_);
            rb.hasTarget_ = rb.hasTargetRotation_ = false;
        } else if (!b.inWorld) {
            // No collider: nothing to meet, so it moves on its own under gravity and drag.
            Vector3 v = rb.velocity + b.gravity * dt + rb.force_ * (dt / rb.usedMass());
            // The same drag rule as for simulated bodies: a speed of 10 with drag 1 and dt 0.02
            // becomes about 9.8. The position then advances by the new velocity, not the old one.
            if (rb.drag > 0) v /= 1 + rb.drag * dt;
            rb.force_ = Vector3::zero;
            rb.velocity = v;
            t.SetPosition(t.position() + v * dt);
        } else if (rb.sleeping_ && b.hasWritten && b.body->getActivationState() == ISLAND_SLEEPING) {
            // Slept through the step: Bullet did not move it, and nothing moved its transform
            // (that would have woken it), so its pose needs no reading back.
            rb.velocity = FromBt(b.body->getLinearVelocity());
            rb.angularVelocity = FromBt(b.body->getAngularVelocity());
            b.lastVelocity = rb.velocity;
            b.lastAngular = rb.angularVelocity;
        } else {
            const btRigidBody& body = *b.body;
            rb.sleeping_ = !body.isActive();
            const btTransform& pose = body.getWorldTransform();
            const Vector3 p = FromBt(pose.getOrigin());
            const Quaternion q = FromBt(pose.getRotation());
            // Bullet also drops for good a body whose box, stretched by its motion over the
            // step, passes a million units (a speed of some ten million units a second).
            const bool dropped = body.getActivationState() == DISABLE_SIMULATION;
            if (dropped || !FinitePose(p, q) || !IsFinite(FromBt(body.getLinearVelocity()))) {
                // The solver blew up: keep the last good pose, at rest.
                if (!b.lostWarned)
                    owner.world_.log().Warning(rb.DebugName() +
                                               (dropped ? ": too fast to follow; put back at rest"
                                                        : ": the solver lost it; put back at rest"));
                // Keeps a body that fails step after step from filling the log.
                b.lostWarned = true;
                rb.sleeping_ = false;
                // Forced, since Bullet does not let a plain setActivationState leave
                // DISABLE_SIMULATION.
                b.body->forceActivationState(ACTIVE_TAG);
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                // The transform has not been written yet in this branch, so it still holds the
                // pose from before the step.
                const btTransform back = Pose(t.position(), t.rotation());
                b.body->setWorldTransform(back);
                b.body->setInterpolationWorldTransform(back);
                dynamics.updateSingleAabb(b.body.get());
            } else if (!rb.sleeping_ || !b.hasWritten) {
                t.SetPositionAndRotation(p, q);
            }
            // For a body just put back, these read the zeros set above.
            rb.velocity = FromBt(body.getLinearVelocity());
            rb.angularVelocity = FromBt(body.getAngularVelocity());
            // SyncBefore compares against these, so only a velocity that game code has changed
            // since is sent to Bullet.
            b.lastVelocity = rb.velocity;
            b.lastAngular = rb.angularVelocity;
        }
        if (!b.hasWritten || t.changeCount() != b.writtenChanges) {
            // Read back from the transform instead of taken from Bullet, so that later comparisons
            // are against exactly what the transform returns.
            b.written = t.position();
            b.writtenRot = t.rotation();
            b.writtenChanges = t.changeCount();
        }
        b.hasWritten = true;
        rb.currentPosition_ = b.written;
        rb.currentRotation_ = b.writtenRot;
        if (rb.interpolation == RigidbodyInterpolation::None) {
            rb.previousPosition_ = rb.currentPosition_;
            rb.previousRotation_ = rb.currentRotation_;
        }
    }
}

// Does nothing for a body already registered or on a template. The new record starts outside the
// Bullet world, without mass or shape; those come from RebuildBody and ApplySettings.
void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& I = *impl_;
    if (body.slot_ >= 0 || body.gameObject().isTemplate()) return;
    const int slot = static_cast<int>(I.bodies.Insert().index);
    BodyRec& b = I.Body(slot);
    b.rb = &body;
    b.id = I.nextId++;
    b.kinematic = body.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex3(-1);  // no collider yet (SingleSlot)
    b.body->setUserIndex2(kObjBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // each body keeps its own
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.body->setFriction(0.6f);
    b.body->setRollingFriction(0.0f);
    // Set before ReplaceBelow, so the body already counts as registered while that runs.
    body.slot_ = slot;
    // Both poses start at the present one, so blending before the first step does not begin at the
    // origin.
    body.currentPosition_ = body.previousPosition_ = body.transform().position();
    body.currentRotation_ = body.previousRotation_ = body.transform().rotation();
    I.ReplaceBelow(body.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& I = *impl_;
    const int slot = body.slot_;
    // Makes a repeated call harmless, and a slot that now belongs to another body is left alone.
    if (slot < 0 || static_cast<uint32_t>(slot) >= I.bodies.slotCount() || I.Body(slot).rb != &body) return;
    // Joints go first, while the Bullet body they may refer to still exists.
    I.ReleaseJointsOn(slot);
    BodyRec& b = I.Body(slot);
    // Loops over a copy, so it holds even if Replace changes b.children; the triggers below get
    // the same care.
    for (int child : std::vector<int>(b.children))
        I.Replace(child);
    for (int trigger : std::vector<int>(b.triggers))
        I.Replace(trigger);
    // Bullet keeps a raw pointer to the body, so it must let go before EraseAt drops the record
    // that owns it.
    if (b.inWorld) I.dynamics.removeRigidBody(b.body.get());
    I.bodies.EraseAt(static_cast<uint32_t>(slot));
    body.slot_ = -1;
}

}  // namespace ff
