/*
 * Chases the player and bites when near. Start finds the player by tag and gathers the components
 * that Update and Chase test before use. Each Update runs a countdown and then either chases or,
 * once the creature is dead, shuts it down. Chase sets the destination through the shared path
 * budget and picks patrol, run or bite from the remaining path length. The trigger operations
 * switch the attack zone separately, from animation events.
 */
#include "game/creatures/FollowPlayer.h"

#include "engine/audio/AudioSource.h"
#include "game/creatures/CreatureDeath.h"
#include "game/creatures/PathBudget.h"

namespace ff::game {

FF_REGISTER(FollowPlayer) {
    t.FF_FIELD(EnemyHealth)
        .FF_FIELD(minDistance)
        .FF_FIELD(AttackSound)
        .FF_OP(TriggerEnable)
        .FF_OP(TriggerDisabled)
        .FF_OP(Dead);
}

namespace {

// Only "Untagged" nodes change, so a part with its own tag keeps it, and its children are still
// visited.
void TagHierarchy(Transform& node) {
    if (node.gameObject().CompareTag("Untagged")) node.gameObject().SetTag("Enemy");
    for (int i = 0; i < node.childCount(); ++i) TagHierarchy(*node.GetChild(i));
}

}  // namespace

void FollowPlayer::Start() {
    if (GameObject* found = FindWithTag("Player")) target = &found->transform();
    navMeshAgent = GetComponent<NavMeshAgent>();
    if (navMeshAgent) navMeshAgent->updateUpAxis = false;
    patroling = GetComponent<Enemy>();
    if (!AnimationObject) AnimationObject = GetComponent<Animation>();
    TagHierarchy(transform());
}

void FollowPlayer::Update() {
    TimeElapsed -= Time::deltaTime();
    // Without a target or an enabled agent a living creature does nothing here, but the countdown
    // above goes on.
    if (target && navMeshAgent && navMeshAgent->enabled() && !EnemyHealth->isDead) {
        Chase();
    } else if (EnemyHealth->isDead) {
        // Dead creatures stop: patrol, agent and bite, not only this behaviour.
        StopDeadCreature(gameObject());
        Destroy(this);
    }
}

void FollowPlayer::Chase() {
    NavMeshAgent& agent = *navMeshAgent;
    // The result is ignored: when the budget is spent, the distance below is still measured to the
    // old destination.
    PathBudget::SetDestination(agent, target->position(), freshSearchAt_);
    // Without a path the distance reads 0; that is not "at the player", so it patrols on.
    const float d = agent.hasPath() ? agent.remainingDistance() : static_cast<float>(minDistance);
    // With the default minDistance of 50, a path of 30 means chase and 60 means patrol. Exactly
    // 50, the value used without a path, falls on the patrol side.
    if (d < static_cast<float>(minDistance)) {
        if (patroling) patroling->SetEnabled(false);
        agent.isStopped = false;
    } else {
        if (patroling) patroling->SetEnabled(true);
        agent.isStopped = true;
    }
    if (d > agent.stoppingDistance && d < static_cast<float>(minDistance) && AnimationObject) {
        AnimationObject->Play("Run");
    }
    // The countdown also runs while the player is far away, so a creature arriving after a long
    // chase can bite at once.
    if (d <= agent.stoppingDistance && TimeElapsed < 0) {
        TimeElapsed = kAttackPause;
        if (AnimationObject) {
            AnimationObject->Play("Attack");
            // Between bites it stands and breathes rather than hold the bite's last pose.
            AnimationObject->PlayQueued("Idle");
        }
        if (AudioSource* source = GetComponent<AudioSource>(); source != nullptr && AttackSound) {
            source->PlayOneShot(AttackSound.get());
        }
    }
}

Collider* FollowPlayer::AttackZone() const {
    if (EnemyHealth && EnemyHealth->mAttackTrigger) return EnemyHealth->mAttackTrigger.get();
    // The qualified name is needed because the member EnemyHealth hides the class of the same
    // name.
    if (game::EnemyHealth::instance && game::EnemyHealth::instance->mAttackTrigger) {
        return game::EnemyHealth::instance->mAttackTrigger.get();
    }
    return nullptr;
}

void FollowPlayer::TriggerEnable() {
    Collider* zone = AttackZone();
    if (zone == nullptr || (EnemyHealth && EnemyHealth->isDead)) return;
    zone->SetEnabled(true);
    StartCoroutine(Dead());
}

void FollowPlayer::TriggerDisabled() {
    if (Collider* zone = AttackZone()) zone->SetEnabled(false);
}

// Ends the zone that TriggerEnable switched on, in case the clip's own disabling event does not
// come; switching it off twice does no harm.
Routine FollowPlayer::Dead() {
    co_await Wait(kAttackZoneSeconds);
    if (Collider* zone = AttackZone()) zone->SetEnabled(false);
}

}  // namespace ff::game
