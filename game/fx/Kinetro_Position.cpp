/*
 * Starts and stops an endless stretch tween on its own transform.
 */
#include "game/fx/Kinetro_Position.h"

#include "addons/tween/Tweens.h"

namespace ff::game {

FF_REGISTER(Kinetro_Position) {
    t.FF_OP(StartTweening).FF_OP(StopTweening);
}

void Kinetro_Position::StartTweening() {
    Tweens::Scale(transform(), Vector3(1.25f, 1, 1), 1)
        .SetEase(Ease::InElastic)
        .Loop(Tween::kForever, LoopMode::Restart)
        .WhenCompleted([] {});
}

void Kinetro_Position::StopTweening() {
    // No tween handle is kept, so stopping goes by transform and covers other tweens on it too.
    Tweens::CancelAll(transform());
}

}  // namespace ff::game
