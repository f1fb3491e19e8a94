#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// First-person mouse look: the vertical mouse axis pitches this object (the camera), held
// within 90 degrees up or down, and the horizontal axis yaws the player body. The cursor is
// locked from the first frame.
class LookWithMouse : public Behaviour {
    FF_CLASS(LookWithMouse, Behaviour)
public:
    // With the default sensitivity one unit of mouse axis turns by one degree.
    static constexpr float k_MouseSensitivityMultiplier = 0.01f;

    float mouseSensitivity = 100;
    Ref<Transform> playerBody;

    void Start() override;
    void Update() override;

    [[nodiscard]] float pitch() const { return xRotation_; }

private:
    void Look();

    float xRotation_ = 0;  // degrees
};

}  // namespace ff::game
