/*
 * Start looks up the components once, and Update drives whichever were found from one shared
 * phase, so they stay in step.
 */
#include "game/fx/flasher.h"

namespace ff::game {

FF_REGISTER(flasher) {
    t.FF_FIELD(speed).FF_FIELD(col1).FF_FIELD(col2);
}

void flasher::Start() {
    sprite_ = GetComponent<SpriteRenderer>();
    mesh_ = GetComponent<MeshRenderer>();
    light_ = GetComponent<Light>();
    group_ = GetComponent<CanvasGroup>();
    image_ = GetComponent<Image>();
    text_ = GetComponent<Text>();
}

void flasher::Update() {
    // p climbs from 0 to 1 and back: at speed 2 it reaches 1 after 0.5 s and is 0 again after 1 s.
    const float p = math::PingPong(Time::time() * speed, 1);
    const Color blend = Color::Lerp(col1, col2, p);
    if (sprite_) sprite_->material()->color = blend;
    if (mesh_) mesh_->material()->color = Color::Lerp(Color::red, Color::white, p);
    if (light_) light_->intensity = kMaxIntensity * p;
    // Maps p onto the range from kMinAlpha to 1: a p of 0.5 gives 0.7.
    if (group_) group_->alpha = kMinAlpha + (1 - kMinAlpha) * p;
    if (image_) image_->color = blend;
    if (text_) text_->color = blend;
}

}  // namespace ff::game
