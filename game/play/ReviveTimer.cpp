#include "game/play/ReviveTimer.h"

#include <cmath>
#include <string>

#include "game/play/gameManager.h"

namespace ff::game {

namespace {

// Halves to even, as the countdown has always shown them (std::nearbyint under the default
// rounding mode would depend on the caller's mode, so it is spelled out).
float RoundHalfEven(float v) {
    const float down = std::floor(v);
    const float diff = v - down;
    if (diff < 0.5f) return down;
    if (diff > 0.5f) return down + 1;
    return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

}  // namespace

FF_REGISTER(ReviveTimer) {
    t.FF_FIELD(ReviveTime).FF_FIELD(ReviveTimeTxt);
}

void ReviveTimer::OnEnable() {
    ReviveTime = 10;
    LevelFail_ = false;
    LevelFailed_ = false;
}

void ReviveTimer::FixedUpdate() {
    gameManager& manager = *gameManager::instance;
    if (RoundHalfEven(ReviveTime) >= 0 && !manager.Revived) ReviveTime -= Time::fixedDeltaTime();
    const float shown = RoundHalfEven(ReviveTime);
    if (shown == 0 && !LevelFail_) LevelFail_ = true;
    // A time set from outside to something absurd shows as 0 rather than overflowing.
    ReviveTimeTxt->text =
        std::to_string(std::isfinite(shown) && std::fabs(shown) < 1e9f ? static_cast<int>(shown) : 0);
    if (LevelFail_ && !LevelFailed_) {
        manager.OnLevelFail();
        gameObject().SetActive(false);
        LevelFailed_ = true;
    }
}

}  // namespace ff::game
