/*
 * Builds small physics scenes in code and records what physics reports about them. The shape
 * helpers build on one another: each ends up creating an object, placing it and adding a collider,
 * and a ball gets a body on top. Tests set a scene up first, then advance it in fixed steps and
 * read back positions or the recorded events.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::test {

// Records the physics callbacks its object receives, as "Enter:Other" lines.
class PhysProbe : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override {
        events.push_back("TriggerEnter:" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("TriggerExit:" + other.gameObject().name());
    }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + c.gameObject()->name());
        // Kept as a copy, so a test can look at the collision's details after the callback has
        // returned; exits leave only their text line.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("CollisionExit:" + c.gameObject()->name());
    }
    // Matches the whole line, so "CollisionEnter:Ball" does not count "CollisionEnter:Ball2".
    [[nodiscard]] int Count(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }
};

// A world with helpers to place simple shapes.
struct PhysicsFixture {
    HeadlessWorld w;
    World& world() { return w.world(); }
    PhysicsWorld& physics() { return w.world().GetSystem<PhysicsWorld>(); }

    GameObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* go = world().CreateGameObject(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                     bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                           bool trigger = false) {
        auto* s = Object(name, position)->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // Returns the body, not the collider; a test that needs the sphere gets it with
    // GetComponent<Collider>().
    Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f, float mass = 1) {
        SphereCollider* s = Sphere(name, position, radius);
        auto* rb = s->gameObject().AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
    // A floor 20 x 1 x 20 whose top is at y = top.
    BoxCollider* Floor(float top = 0, const std::string& name = "Floor") {
        // The centre lies half the thickness below the top: top = -5 puts it at -5.5, and a ball
        // of radius 0.5 comes to rest at y = -4.5.
        return Box(name, {0, top - 0.5f, 0}, {20, 1, 20});
    }
    // Steps are 0.02 s each, so Steps(50) simulates one second.
    void Steps(int n) { w.Step(0.02, n); }
};

}  // namespace ff::test
