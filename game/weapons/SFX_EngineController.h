#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/KeyCode.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace ff::game {

// A thruster: holding the key winds the power up to 1, letting go winds it down to 0; the
// power drives the flare, the sparks, the heat haze, the core's glow and a percentage label.
class SFX_EngineController : public Behaviour {
    FF_CLASS(SFX_EngineController, Behaviour)
public:
    float PowerFactor = 1;
    KeyCode EngineKeyCode = KeyCode::W;
    Ref<ParticleSystem> FlareParticleSystem;
    float FlareFactor = 150;
    Ref<ParticleSystem> SlowSparksParticleSystem;
    float SlowSparksFactor = 10;
    Ref<ParticleSystem> FastSparksParticleSystem;
    float FastSparksFactor = 10;
    Ref<ParticleSystem> DistortionParticleSystem;
    float DistortionFactor = 0;
    Ref<GameObject> EngineInner;
    Ref<Text> TextUi;

private:
    float _currentPower = 0;
    bool _isButtonHeld = false;
    Ref<Material> _engineInnerMaterial;

public:
    void OnEnable() override;
    void Update() override;

    [[nodiscard]] float power() const { return _currentPower; }
};

}  // namespace ff::game
