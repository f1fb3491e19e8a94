/*
 * Starts one endless punch tween, sized from the scale at start: 2 gives 0.5.
 */
#include "game/fx/Kinetro_M.h"

#include "addons/tween/Tweens.h"

namespace ff::game {

FF_REGISTER(Kinetro_M) {}

void Kinetro_M::Start() {
    Tweens::PunchScale(transform(), transform().localScale() * 0.25f, 2, 2, 0.75f)
        .Loop(Tween::kForever)
        .WhenCompleted([] {});
}

}  // namespace ff::game
