#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace ff::game {

// Fades its renderer's colour from Color1 to Color2 over FadeDuration seconds of game time,
// then back, and so on. The fades are timed from the start of the game, so an object that
// comes on later than FadeDuration shows Color2 on its first frame and fades back from there.
class ColorBlinker : public Behaviour {
    FF_CLASS(ColorBlinker, Behaviour)
public:
    float FadeDuration = 1;
    Color Color1{0.5f, 0.5f, 0.5f, 1};
    Color Color2 = Color::white;

    void Start() override;
    void Update() override;

private:
    Color startColor;
    Color endColor;
    float lastColorChangeTime = 0;
    Ref<Material> material{"ColorBlinker: the material of the renderer on its object"};
};

}  // namespace ff::game
