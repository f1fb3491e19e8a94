#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ff::game {

// Flashes whatever its object carries, all together, swinging to and fro at `speed` swings
// of game time a second: a sprite, an image or a text between col1 and col2, a mesh between
// red and white, a light's intensity between 0 and 5, a canvas group's alpha between 0.4 and 1.
// Hazards and warnings that must catch the eye.
class flasher : public Behaviour {
    FF_CLASS(flasher, Behaviour)
public:
    static constexpr float kMaxIntensity = 5;
    static constexpr float kMinAlpha = 0.4f;

    float speed = 0;
    Color col1;
    Color col2;

    void Start() override;
    void Update() override;

private:
    // What its object carried at its first frame.
    Ref<SpriteRenderer> sprite_;
    Ref<MeshRenderer> mesh_;
    Ref<Light> light_;
    Ref<CanvasGroup> group_;
    Ref<Image> image_;
    Ref<Text> text_;
};

}  // namespace ff::game
