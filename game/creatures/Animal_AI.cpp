/*
 * Drives a roaming animal through its navigation agent. Update runs the two states: while
 * petrolling it draws a new random point on each arrival, while attacking it resets the
 * destination to the player every frame. OnTriggerEnter starts a flight or a hunt, and a flight
 * ends through GetRelax or the safe point's trigger, whichever comes first. Both entry points ask
 * Dead first, so a dead animal gets no new clip or destination.
 */
#include "game/creatures/Animal_AI.h"

#include "engine/nav/NavMesh.h"
#include "game/creatures/SlopeStep.h"
#include "game/play/EnemyHealth.h"

namespace ff::game {

FF_REGISTER(Animal_AI) {
    t.FF_FIELD(AIState)
        .FF_FIELD(AIBehavior)
        .FF_FIELD(Player)
        .FF_FIELD(SafePoint)
        .FF_FIELD(IsInRadar)
        .FF_FIELD(SlopeAdjustment)
        .FF_FIELD(originOffset)
        .FF_FIELD(maxRayDist)
        .FF_FIELD(slopeRotChangeSpeed)
        .FF_FIELD(Animation)
        .FF_FIELD(Idle)
        .FF_FIELD(Walk)
        .FF_FIELD(Run)
        .FF_FIELD(Attack)
        .FF_FIELD(myNavAgent)
        .FF_FIELD(RangeRadius);
}

void Animal_AI::Start() {
    myNavAgent = gameObject().GetComponent<NavMeshAgent>();
    Animation = gameObject().GetComponent<ff::Animation>();
    health_ = gameObject().GetComponent<EnemyHealth>();
    Player = FindWithTag("Player");
    SafePoint = FindWithTag("SafPoint");
    if (!Player) Debug::LogWarning(gameObject().path() + ": no object tagged \"Player\" for the animal to notice");
    if (!SafePoint && AIBehavior == game::AIBehavior::Innocent)
        Debug::LogWarning(gameObject().path() + ": no object tagged \"SafPoint\"; the animal runs but has nowhere to flee");
    myNavAgent->SetDestination(RandomNavmeshLocation(RangeRadius));
}

void Animal_AI::Update() {
    if (Dead()) return;
    if (SlopeAdjustment == game::SlopeAdjustment::useSlopeAdjustment)
        SlopeStep(transform(), originOffset, maxRayDist);

    // Nothing in this class sets the state back to Petroling, so the roaming code below is not
    // reached again once a hunt starts.
    if (AIState == game::AIState::Attacking) {
        // Without a player there is nothing to hunt, but the clips still follow the agent.
        if (Player) myNavAgent->SetDestination(Player->transform().position());
        if (Arrived()) {
            Animation->Play(Attack);
            // Stopping only pauses the agent. The destination is still refreshed each frame, so
            // the chase resumes once the player is beyond the stopping distance.
            myNavAgent->isStopped = true;
        } else {
            Animation->Play(Run);
            myNavAgent->isStopped = false;
        }
        return;
    }
    Animation->Play(IsInRadar ? Run : Walk);
    // This also applies while fleeing: an animal that arrives before it has calmed down runs on to
    // a random point at flee speed.
    if (Arrived()) myNavAgent->SetDestination(RandomNavmeshLocation(RangeRadius));
}

void Animal_AI::OnTriggerEnter(Collider& other) {
    if (Dead()) return;
    GameObject& entering = other.gameObject();
    if (entering.CompareTag("Player")) {
        if (AIBehavior == game::AIBehavior::Innocent) {
            if (SafePoint) myNavAgent->SetDestination(SafePoint->transform().position());
            Animation->Play(Run);
            myNavAgent->speed = kFleeSpeed;
            IsInRadar = true;
            Invoke(&Animal_AI::GetRelax, kCalmDelay);
            Debug::Log("Dushman baba");
        } else if (AIBehavior == game::AIBehavior::CanDamage) {
            AIState = game::AIState::Attacking;
        }
    }
    if (entering.CompareTag("SafPoint")) {
        myNavAgent->SetDestination(RandomNavmeshLocation(RangeRadius));
        myNavAgent->speed = kCalmSpeed;
        IsInRadar = false;
    }
}

Vector3 Animal_AI::RandomNavmeshLocation(float radius) {
    // The sphere is centred on where the animal stands now, not where it started, so its roaming
    // area drifts with it.
    const Vector3 point = Rand::insideUnitSphere() * radius + transform().position();
    NavMeshHit hit;
    // Area mask 1: the walkable area only.
    if (NavMesh::SamplePosition(point, hit, radius, 1)) return hit.position;
    return Vector3::zero;
}

// Ends a flight by time. The destination stays, so the animal walks on to the safe point at calm
// speed. If the safe point's trigger has already cleared IsInRadar, the pending call does nothing.
void Animal_AI::GetRelax() {
    if (!IsInRadar) return;
    myNavAgent->speed = kCalmSpeed;
    IsInRadar = false;
}

bool Animal_AI::Arrived() const {
    return myNavAgent->remainingDistance() <= myNavAgent->stoppingDistance;
}

// Without an EnemyHealth the animal never counts as dead. The first call that finds it dead also
// halts the agent, drops its path and cancels the pending GetRelax; laidDown_ keeps later calls
// from repeating that.
bool Animal_AI::Dead() {
    if (!health_ || !health_->isDead) return false;
    if (!laidDown_) {
        laidDown_ = true;
        if (myNavAgent) {
            myNavAgent->isStopped = true;
            myNavAgent->ResetPath();
        }
        CancelInvoke();
    }
    return true;
}

}  // namespace ff::game
