/*
 * Polls the EnemyHealth beside it each frame and passes the first death it sees to the counter.
 */
#include "game/creatures/DeathReport.h"

#include "game/play/EnemyHealth.h"

namespace ff::game {

FF_REGISTER(DeathReport) { t.FF_FIELD(Counter); }

void DeathReport::Start() {
    health_ = GetComponent<EnemyHealth>();
    if (health_ == nullptr) Debug::LogError("DeathReport on " + gameObject().DebugName() + ": no EnemyHealth to watch");
}

void DeathReport::Update() {
    if (reported_ || health_ == nullptr || !health_->isDead) return;
    // Set before the call, so enabling the component again cannot count the same death twice.
    reported_ = true;
    SetEnabled(false);  // nothing more to watch
    Counter->OnDeathCount();
}

}  // namespace ff::game
