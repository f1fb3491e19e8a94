/*
 * Puts the gun together part by part. OnSetPosition starts one move and OnPartPlaced, called when
 * it ends, advances currentIndex; after the last part it zooms the camera and tells the
 * ShootController.
 */
#include "game/weapons/GunPropsAdjustments.h"

#include <string>

#include "addons/tween/Tweens.h"
#include "game/weapons/ShootController.h"

namespace ff::game {

FF_REGISTER(GunPropsAdjustments) {
    t.FF_FIELD(TargetPosition)
        .FF_FIELD(TargetObject)
        .FF_FIELD(currentIndex)
        .FF_FIELD(PlacedPerfectly)
        .FF_FIELD(AssemleCompleted)
        .FF_FIELD(ShootingFieldOfView)
        .FF_FIELD(mainCam)
        .FF_OP(OnSetPosition);
}

void GunPropsAdjustments::Start() { mainCam = Camera::main(); }

void GunPropsAdjustments::Update() {}

void GunPropsAdjustments::OnSetPosition() {
    const int parts = static_cast<int>(TargetPosition.size());
    if (currentIndex >= parts || PlacedPerfectly || AssemleCompleted) return;
    const auto index = static_cast<std::size_t>(currentIndex);
    // A negative index becomes a huge size_t, fails this test and is logged like a missing part.
    GameObject* part = index < TargetObject.size() ? TargetObject[index].get() : nullptr;
    if (part == nullptr) {
        // A hole in the scene's list: logged, and the assembly waits there.
        Debug::LogError("GunPropsAdjustments: no part " + std::to_string(currentIndex) + " in TargetObject");
        return;
    }
    // Set before the tween starts, so a second press cannot move the same part twice.
    PlacedPerfectly = true;
    Tweens::MoveLocal(part->transform(), TargetPosition[index], 1)
        .SetEase(Ease::InBounce)
        .LinkTo(*this)
        .WhenCompleted([this] { OnPartPlaced(); });
}

void GunPropsAdjustments::OnPartPlaced() {
    PlacedPerfectly = false;
    ++currentIndex;
    // With 3 parts the index becomes 1, 2, then 3, and only 3 goes on.
    if (currentIndex != static_cast<int>(TargetPosition.size())) return;
    AssemleCompleted = true;
    if (Camera* camera = mainCam.get()) {
        Tweens::FieldOfView(*camera, ShootingFieldOfView, 1).SetEase(Ease::InExpo);
    } else {
        Debug::LogError("GunPropsAdjustments: no main camera to zoom");
    }
    // Runs as the zoom starts, not after it, and even without a camera.
    if (ShootController::instance) ShootController::instance->OnAssembelComplete();
}

}  // namespace ff::game
