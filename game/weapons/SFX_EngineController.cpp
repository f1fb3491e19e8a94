/*
 * Ramps one power value between 0 and 1 and pushes it into the effects every frame. OnEnable looks
 * up the core's material, and Update then steps the power from the key state, clamps it and scales
 * the outputs from it. Each output is guarded on its own, so an unset reference skips only that
 * effect.
 */
#include "game/weapons/SFX_EngineController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Renderer.h"

namespace ff::game {

FF_REGISTER(SFX_EngineController) {
    t.FF_FIELD(PowerFactor)
        .FF_FIELD(EngineKeyCode)
        .FF_FIELD(FlareParticleSystem)
        .FF_FIELD(FlareFactor)
        .FF_FIELD(SlowSparksParticleSystem)
        .FF_FIELD(SlowSparksFactor)
        .FF_FIELD(FastSparksParticleSystem)
        .FF_FIELD(FastSparksFactor)
        .FF_FIELD(DistortionParticleSystem)
        .FF_FIELD(DistortionFactor)
        .FF_FIELD(EngineInner)
        .FF_FIELD(TextUi);
}

void SFX_EngineController::OnEnable() {
    Renderer* renderer = EngineInner ? EngineInner->GetComponent<Renderer>() : nullptr;
    _engineInnerMaterial = renderer != nullptr ? renderer->material() : nullptr;
}

void SFX_EngineController::Update() {
    // Scaled by frame time, so the ramp does not depend on the frame rate: a PowerFactor of 0.5
    // takes 2 s from 0 to 1.
    const float step = PowerFactor * Time::deltaTime();
    if (Input::GetKeyDown(EngineKeyCode)) {
        _isButtonHeld = true;
        _currentPower += step;
    } else if (Input::GetKeyUp(EngineKeyCode)) {
        _isButtonHeld = false;
        _currentPower -= step;
    } else {
        _currentPower += _isButtonHeld ? step : -step;
    }
    // Without the clamp a long hold would bank power above 1, and letting go would show nothing
    // until the excess had run off.
    _currentPower = std::clamp(_currentPower, 0.0f, 1.0f);
    const float power = _currentPower;
    if (ParticleSystem* flare = FlareParticleSystem.get()) flare->forceOverLifetime.zMultiplier = -(FlareFactor * power);
    if (ParticleSystem* slow = SlowSparksParticleSystem.get())
        slow->main.startSpeed = MinMaxCurve(power * SlowSparksFactor, power * (SlowSparksFactor + 7));
    if (ParticleSystem* fast = FastSparksParticleSystem.get()) {
        fast->main.startSpeed = MinMaxCurve(power * FastSparksFactor, power * (FastSparksFactor + 10));
        fast->noise.enabled = std::abs(power) > 0.01f;
    }
    if (ParticleSystem* haze = DistortionParticleSystem.get())
        haze->forceOverLifetime.zMultiplier = -(DistortionFactor * power);
    if (Material* core = _engineInnerMaterial.get()) {
        Color tint = core->GetColor("_TintColor");
        tint.a = power;
        core->SetColor("_TintColor", tint);
    }
    // The cast truncates, so 0.999 reads 99 and the label shows 100 only at full power.
    if (Text* label = TextUi.get()) label->text = std::to_string(static_cast<int>(power * 100));
}

}  // namespace ff::game
