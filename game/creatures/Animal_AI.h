#pragma once

#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/creatures/AIState.h"

namespace ff::game {

class EnemyHealth;

// A wild animal on the navigation mesh: it roams between random reachable points around
// itself with its body following the slope, and when the player touches its trigger it
// either flees at speed 7 to the object tagged "SafPoint" (calm again after 5 s, or on
// reaching it) or, if it can do harm, hunts the player for the rest of its life.
//
// The safe point's trigger needs a kinematic rigid body: the animal's own trigger has none,
// so that roaming through the level's task zones sets none of them off.
class Animal_AI : public Behaviour {
    FF_CLASS(Animal_AI, Behaviour)
public:
    game::AIState AIState = game::AIState::Petroling;
    game::AIBehavior AIBehavior = game::AIBehavior::Innocent;
    Ref<GameObject> Player;     // the object tagged "Player", found before the first frame
    Ref<GameObject> SafePoint;  // the object tagged "SafPoint", found before the first frame
    bool IsInRadar = false;     // fleeing
    game::SlopeAdjustment SlopeAdjustment = game::SlopeAdjustment::useSlopeAdjustment;
    Vector3 originOffset;    // where the ground ray starts, from the position (world axes)
    float maxRayDist = 100;  // how far down the ground ray looks
    float slopeRotChangeSpeed = 10;
    Ref<ff::Animation> Animation;  // the one on this object, taken before the first frame
    std::string Idle = "Idle";
    std::string Walk = "Walk";
    std::string Run = "Run";
    std::string Attack = "Attack";
    Ref<NavMeshAgent> myNavAgent;  // the one on this object, taken before the first frame
    float RangeRadius = 0;         // how far from where it stands it picks its roaming points

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // A random point of the walkable area within `radius` of the animal, or (0, 0, 0) when
    // the mesh has none near the point drawn.
    Vector3 RandomNavmeshLocation(float radius);

private:
    static constexpr float kCalmSpeed = 3.5f;
    static constexpr float kFleeSpeed = 7.0f;
    static constexpr double kCalmDelay = 5.0;

    void GetRelax();
    bool Arrived() const;
    // A shot creature lies still: no roaming, hunting or fleeing once its health says dead.
    bool Dead();

    Ref<EnemyHealth> health_;
    bool laidDown_ = false;
};

}  // namespace ff::game
