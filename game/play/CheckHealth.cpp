#include "game/play/CheckHealth.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "game/play/EnemyHealth.h"
#include "game/play/MultipleKill.h"
#include "game/play/gameManager.h"

namespace ff::game {

namespace {

constexpr float kDamagePerHit = 10;

}  // namespace

FF_REGISTER(CheckHealth) {
    t.FF_FIELD(health).FF_FIELD(DoMultipleKill).FF_FIELD(deathSound).FF_OP(onHealhtCheck);
}

void CheckHealth::onHealhtCheck() {
    if (health <= 0) return;
    health -= kDamagePerHit;
    // At or below zero, not only exactly zero: a health of 25 must die on its third hit too.
    if (health <= 0 && !isOnce_) Die();
}

void CheckHealth::Die() {
    // Set first, so that a missing part of the creature below never lets it die twice.
    isOnce_ = true;
    GameObject& self = gameObject();
    if (EnemyHealth* flag = self.GetComponent<EnemyHealth>()) {
        flag->isDead = true;
    } else {
        world().log().Error("CheckHealth: no EnemyHealth on '" + self.path() + "' to mark it dead");
    }
    if (Animation* animation = self.GetComponent<Animation>()) {
        animation->CrossFade("Death");
    } else {
        world().log().Error("CheckHealth: no Animation on '" + self.path() + "' for the clip 'Death'");
    }
    if (AudioSource* source = self.GetComponent<AudioSource>()) {
        source->clip = deathSound;
        source->Play();
    } else {
        world().log().Error("CheckHealth: no AudioSource on '" + self.path() + "' for the death sound");
    }
    if (DoMultipleKill) {
        MultipleKill::instance->OnKill();
    } else {
        gameManager::instance->OnLevelComplete();
    }
    Debug::Log("dead");
}

}  // namespace ff::game
