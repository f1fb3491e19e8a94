#include "game/creatures/CreatureDeath.h"

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/creatures/Enemy.h"
#include "game/play/EnemyHealth.h"

namespace ff::game {

bool IsDeadCreature(const GameObject& creature) {
    const EnemyHealth* health = creature.GetComponent<EnemyHealth>();
    return health != nullptr && health->isDead;
}

void StopDeadCreature(GameObject& creature) {
    if (Enemy* patrol = creature.GetComponent<Enemy>()) patrol->SetEnabled(false);
    if (NavMeshAgent* agent = creature.GetComponent<NavMeshAgent>(); agent != nullptr && agent->enabled()) {
        agent->isStopped = true;
        agent->ResetPath();
        agent->SetEnabled(false);
    }
    if (EnemyHealth* health = creature.GetComponent<EnemyHealth>(); health != nullptr && health->mAttackTrigger) {
        health->mAttackTrigger->SetEnabled(false);
    }
    // The bite's events would otherwise still reach the creature while the clip fades out
    // under the death clip, after the chaser that takes them has gone.
    if (Animation* clips = creature.GetComponent<Animation>(); clips != nullptr && clips->GetState("Attack") != nullptr) {
        clips->Stop("Attack");
    }
    if (CharacterController* body = creature.GetComponent<CharacterController>()) body->SetEnabled(false);
}

}  // namespace ff::game
