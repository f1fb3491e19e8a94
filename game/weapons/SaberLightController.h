#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace ff::game {

// The saber of the saber level: the light button extends the blade (the ignition, then the
// hum) and zooms the camera out, the release retracts it; the battery drains while the blade
// is lit and, once exhausted, fails the level. The blade meshes take the colour of a UI image
// every frame, so a colour control in the scene tints the saber. The blade registers itself
// through its LightInstance.
class SaberLightController : public Behaviour {
    FF_CLASS(SaberLightController, Behaviour)
public:
    static constexpr float kDrainPerSecond = 0.1f;  // a full battery lasts 10 s of lit blade
    static constexpr float kLitZoom = 6.35f;
    static constexpr float kDarkZoom = 5;

    Ref<Image> BetteryFill;
    float batteryRate = 1;
    float batteryFillRate = 0;  // a refill setting nothing reads
    bool LaserActive = false;
    bool BatteryLow = false;
    Ref<GameObject> LightObject;
    Ref<GameObject> SparkObject;
    float LightSpeed = 0;  // seconds the blade takes to extend or retract
    // Every controller publishes itself when it is created: the last one made is the one.
    static inline Singleton<SaberLightController, kAlwaysOverwrite> instance{"SaberLightController::instance"};
    Ref<Camera> MainCam;
    // Named as the scene names them; the members below hide the engine's class and hook names,
    // so those are written qualified here.
    std::vector<Ref<ff::MeshRenderer>> MeshRenderer;
    Ref<Image> CustomClr;
    std::vector<Color> LightColor;  // a colour list nothing reads
    Ref<AudioSource> audioSource;
    Ref<AudioSource> Start;  // the ignition: its object is on while the blade is lit
    Ref<AudioClip> Loop;     // the hum
    Ref<AudioClip> End;      // the retract

    void Awake() override;
    void Update() override;

    void OnSaberLigthShoot(bool IsShooting);
    void OnColorChange(int colorIndex);

    // A full battery again (what a rewarded continue buys): the gauge full, the level no
    // longer failing.
    void Recharge();

private:
    void BatteryStep();
    void Tint();
};

}  // namespace ff::game
