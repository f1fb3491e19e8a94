#include "game/fx/ColorBlinker.h"

#include "engine/render/Renderer.h"
#include "game/fx/OwnRenderer.h"

namespace ff::game {

FF_REGISTER(ColorBlinker) {
    t.FF_FIELD(FadeDuration)
        .FF_FIELD(Color1)
        .FF_FIELD(Color2)
        .FF_FIELD(startColor)
        .FF_FIELD(endColor)
        .FF_FIELD(lastColorChangeTime);
}

void ColorBlinker::Start() {
    if (Renderer* renderer = OwnRenderer<Renderer>(*this)) material = renderer->material();
    startColor = Color1;
    endColor = Color2;
}

void ColorBlinker::Update() {
    if (!material) return;  // said at Start
    const float now = Time::time();
    // A duration of 0 or less has no fade: the colour flips every frame.
    const float t = FadeDuration > 0 ? math::Clamp01((now - lastColorChangeTime) / FadeDuration) : 1;
    material->color = Color::LerpUnclamped(startColor, endColor, t);
    if (t >= 1) {
        lastColorChangeTime = now;
        std::swap(startColor, endColor);
    }
}

}  // namespace ff::game
