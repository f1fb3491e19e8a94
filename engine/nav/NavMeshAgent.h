#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshPath.h"

namespace ff {

class NavMeshSystem;

// Walks its object over the navigation mesh to a destination. Paths are found at once (no
// pending state). The agent keeps its corridor of polygons: a destination set again, or moved
// a little, slides the corridor's end instead of searching again; a search happens when the
// new end cannot be reached that way or has drifted far from the last search's.
//
// Each frame, after routines and before LateUpdate, it speeds up by `acceleration` towards
// `speed`, follows the corners of its path, brakes to stop within `stoppingDistance` of the
// end, and turns towards where it goes at `angularSpeed`. Without `updateUpAxis` it turns only
// about the object's own up axis, leaving any tilt alone. An agent that is not on the mesh logs
// that once and stays put.
class NavMeshAgent final : public Behaviour {
    FF_CLASS(NavMeshAgent, Behaviour)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;  // slow down for the end of the path rather than overshoot and turn
    bool isStopped = false;   // brakes and holds still; the path is kept
    bool updatePosition = true;
    bool updateRotation = true;
    bool updateUpAxis = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;  // height of the object's origin above the mesh
    int areaMask = -1;        // areas the agent may walk

    // Finds a path to the point on the mesh nearest `target`; false (the old path kept) when
    // the agent or the target is off the mesh.
    bool SetDestination(const Vector3& target);
    // Moves straight to a point on the mesh, dropping speed; a path it had is planned again
    // from there. False when the point is off the mesh.
    bool Warp(const Vector3& position);
    // Forgets the path; the agent stops where it is.
    void ResetPath();

    [[nodiscard]] Vector3 destination() const;
    [[nodiscard]] Vector3 velocity() const { return velocity_; }
    [[nodiscard]] bool hasPath() const { return hasPath_; }
    [[nodiscard]] bool pathPending() const { return false; }
    [[nodiscard]] NavMeshPathStatus pathStatus() const { return status_; }
    [[nodiscard]] bool isOnNavMesh() const;
    // Length of the rest of the path along its corners; 0 without a path.
    [[nodiscard]] float remainingDistance() const;
    // The position the simulation has reached (the object's, when updatePosition is on).
    [[nodiscard]] Vector3 nextPosition() const;
    // The corners from the agent to the end of its path.
    [[nodiscard]] NavMeshPath path() const;
    // Full path searches this agent made.
    [[nodiscard]] int pathSearches() const { return searches_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // One step of `dt` seconds; called by the navigation system.
    void Simulate(NavMeshSystem& system, float dt);

private:
    struct State;
    struct End;  // a destination put on the mesh: the point and its polygon

    float Remaining(const NavMeshSystem& system) const;
    NavMeshSystem* System() const;
    bool Seat(NavMeshSystem& system);
    // The point on the mesh nearest `target` (looked for in the corridor's last polygon first).
    bool FindEnd(const NavMeshSystem& system, const Vector3& target, End& end) const;
    bool Plan(NavMeshSystem& system, const End& end);
    bool PlanTo(NavMeshSystem& system, const Vector3& target);
    void Turn(const Vector3& direction, float dt);
    Vector3 Feet() const;
    Vector3 Lift() const;       // the base offset as a vector
    Vector3 SeatReach() const;  // half extents of the box its feet are looked for in

    std::unique_ptr<State> state_;
    Vector3 velocity_;
    float currentSpeed_ = 0;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    bool warnedOffMesh_ = false;
    mutable bool warnedOffset_ = false;
    int searches_ = 0;
    NavMeshSystem* registeredWith_ = nullptr;  // the system walking it, while it is enabled
};

}  // namespace ff
