/*
 * A trash contact starts a shrink tween, and the end of that tween, not the contact, runs Cleared,
 * which counts the object, moves the bar and on the last one advances the tasks.
 */
#include "game/play/Broom.h"

#include "addons/tween/Tweens.h"

namespace ff::game {

namespace {

constexpr float kShrinkSeconds = 1;
constexpr float kFillSeconds = 1;
constexpr float kAdvanceDelay = 0.5f;

}  // namespace

FF_REGISTER(Broom) {
    t.FF_FIELD(totalPatches)
        .FF_FIELD(Progress)
        .FF_FIELD(GarbageContainer)
        .FF_FIELD(taskController)
        .FF_FIELD(ProgressFillImg)
        .FF_FIELD(ProgressVal);
}

void Broom::Start() {
    totalPatches = GarbageContainer->transform().childCount();
}

void Broom::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Trash")) return;
    // Off at once: the same trash never counts twice, however often it is touched again.
    other.SetEnabled(false);
    Tweens::Scale(other.transform(), 0, kShrinkSeconds).SetEase(Ease::Linear).LinkTo(*this).WhenCompleted([this] {
        Cleared();
    });
}

void Broom::Cleared() {
    // Clears beyond the total change nothing; with a total of 0, neither the bar nor the tasks
    // move.
    if (Progress >= totalPatches) return;
    ++Progress;
    Image& bar = *ProgressFillImg;
    // With ProgressVal 0.2, a clear at fill 0 aims for 0.2; another while the bar shows 0.1 aims
    // for 0.4, not 0.3.
    fillTarget_ = (filling_ ? fillTarget_ : bar.fillAmount) + ProgressVal;
    filling_ = true;
    Tweens::Fill(bar, fillTarget_, kFillSeconds).LinkTo(*this).WhenCompleted([this, target = fillTarget_] {
        // An older tween that ends after a newer clear finds the target moved on and leaves
        // filling_ set.
        if (target == fillTarget_) filling_ = false;
    });
    if (Progress == totalPatches) taskController->TaskUpdateWithDelay(kAdvanceDelay);
}

}  // namespace ff::game
