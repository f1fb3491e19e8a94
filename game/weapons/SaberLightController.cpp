/*
 * Runs the blade's battery and tint each frame and animates the blade on the light button.
 * OnSaberLigthShoot sets LaserActive, which BatteryStep reads to drain the charge. Running low
 * latches BatteryLow, and the game manager is then told of the failure every frame until Recharge
 * clears the latch.
 */
#include "game/weapons/SaberLightController.h"

#include "addons/haptics/Haptics.h"
#include "addons/tween/Tweens.h"
#include "game/core/PrefKeys.h"
#include "game/play/SaberGameManager.h"

namespace ff::game {

FF_REGISTER(SaberLightController) {
    t.FF_FIELD(BetteryFill)
        .FF_FIELD(batteryRate)
        .FF_FIELD(batteryFillRate)
        .FF_FIELD(LaserActive)
        .FF_FIELD(BatteryLow)
        .FF_FIELD(LightObject)
        .FF_FIELD(SparkObject)
        .FF_FIELD(LightSpeed)
        .FF_FIELD(MainCam)
        .FF_FIELD(MeshRenderer)
        .FF_FIELD(CustomClr)
        .FF_FIELD(LightColor)
        .FF_FIELD(audioSource)
        .FF_FIELD(Start)
        .FF_FIELD(Loop)
        .FF_FIELD(End)
        .FF_OP(OnSaberLigthShoot)
        .FF_OP(OnColorChange);
}

void SaberLightController::Awake() {
    instance.Claim(*this);
    audioSource = GetComponent<AudioSource>();
}

void SaberLightController::Update() {
    BatteryStep();
    Tint();
}

void SaberLightController::BatteryStep() {
    if (LaserActive && batteryRate > 0.001f && !BatteryLow) {
        batteryRate -= kDrainPerSecond * Time::deltaTime();
        BetteryFill->fillAmount = batteryRate;
        // A frame's drain can step past zero: 0.0015 left and a 0.02 s frame give -0.0005. Hence a
        // threshold and not a test for equality.
        if (batteryRate < 0.001f) BatteryLow = true;
    }
    // Every frame while exhausted: the manager takes the first call and ignores the others.
    if (BatteryLow && SaberGameManager::instance) SaberGameManager::instance->OnLevelFail();
}

void SaberLightController::Tint() {
    for (const Ref<ff::MeshRenderer>& renderer : MeshRenderer)
        renderer->material()->color = CustomClr->color;
}

void SaberLightController::OnSaberLigthShoot(bool IsShooting) {
    // Without a blade nothing below runs, so LaserActive keeps its value and the battery does not
    // start to drain.
    if (!LightObject) return;
    Transform& blade = LightObject->transform();
    // An exhausted battery still lights the blade: the test is against a little below zero.
    if (IsShooting && batteryRate > -0.001f) {
        Tweens::ScaleY(blade, 1, LightSpeed).LinkTo(*this).WhenStarted([this] {
            Start->gameObject().SetActive(true);
            audioSource->clip = Loop;
            audioSource->loop = true;
            audioSource->Play();
        });
        if (MainCam) {
            Tweens::OrthographicSize(*MainCam, kLitZoom, 1);
        } else {
            world().log().Error("SaberLightController: MainCam is empty; the view does not zoom");
        }
    } else {
        Tweens::ScaleY(blade, 0, LightSpeed);
        if (MainCam) {
            // The retract sound and the ignition's switch-off hang on the zoom tween, so the
            // ignition object stays on until that tween completes.
            Tweens::OrthographicSize(*MainCam, kDarkZoom, 1)
                .LinkTo(*this)
                .WhenStarted([this] {
                    audioSource->clip = End;
                    audioSource->loop = false;
                    audioSource->Play();
                })
                .WhenCompleted([this] { Start->gameObject().SetActive(false); });
        } else {
            world().log().Error("SaberLightController: MainCam is empty; the view does not zoom");
        }
    }
    LaserActive = IsShooting;
    if (Prefs::GetInt(keys::Vibration) == 1) Haptics::Emphasis(0.4f, 0);
}

void SaberLightController::OnColorChange(int /*colorIndex*/) {}

void SaberLightController::Recharge() {
    batteryRate = 1;
    // The latch must go together with the charge: left set, it would stop the drain and report the
    // failure again on the next Update.
    BatteryLow = false;
    if (BetteryFill) BetteryFill->fillAmount = batteryRate;
}

}  // namespace ff::game
