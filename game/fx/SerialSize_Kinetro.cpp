/*
 * Runs the children's grow tweens as a chain: OnScale starts one, and that tween's start callback
 * moves CurrentCount on and schedules OnScale again, until the index reaches the end of the row.
 */
#include "game/fx/SerialSize_Kinetro.h"

#include "addons/tween/Tweens.h"

namespace ff::game {

FF_REGISTER(SerialSize_Kinetro) {
    t.FF_FIELD(MaxCount).FF_FIELD(CurrentCount).FF_OP(OnScale);
}

void SerialSize_Kinetro::Start() {
    const Transform& self = transform();
    MaxCount = self.childCount();
    // Zeroed before the chain begins, so no child shows at its old size while it waits its turn.
    for (int i = 0; i < MaxCount; ++i)
        self.GetChild(i)->SetLocalScale(Vector3::zero);
    OnScale();
}

void SerialSize_Kinetro::OnScale() {
    // A child removed since the start shortens the row.
    if (CurrentCount >= MaxCount || CurrentCount >= transform().childCount()) return;
    Tweens::Scale(*transform().GetChild(CurrentCount), Vector3::one, kGrow)
        .SetEase(Ease::InSine)
        .LinkTo(*this)
        .WhenStarted([this] {
            ++CurrentCount;
            Invoke(&SerialSize_Kinetro::OnScale, kNext);
        });
}

}  // namespace ff::game
