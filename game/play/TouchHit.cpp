/*
 * Turns contact with the player into hits on this object's CheckHealth, with entry and stay
 * sharing nextHit_ as their clock.
 */
#include "game/play/TouchHit.h"

#include "game/play/CheckHealth.h"

namespace ff::game {

FF_REGISTER(TouchHit) {
    t.FF_FIELD(HitInterval).FF_FIELD(Counter);
}

void TouchHit::OnTriggerEnter(Collider& other) {
    if (other.gameObject().CompareTag("Player")) Hit();
}

void TouchHit::OnTriggerStay(Collider& other) {
    if (other.gameObject().CompareTag("Player") && Time::fixedTime() >= nextHit_) Hit();
}

void TouchHit::Hit() {
    // An entry at 2.0 s with an interval of 0.4 allows the next stay hit from 2.4 s.
    nextHit_ = Time::fixedTime() + HitInterval;
    CheckHealth* health = gameObject().GetComponent<CheckHealth>();
    if (health == nullptr) {
        world().log().Error("TouchHit: no CheckHealth on '" + gameObject().path() + "' to hit");
        return;
    }
    health->onHealhtCheck();
    // Hits can go on after the death, so reported_ keeps it from being counted twice.
    if (health->isOnce() && !reported_) {
        reported_ = true;
        if (Counter) Counter->OnDeathCount();
    }
}

}  // namespace ff::game
