#pragma once

#include "engine/core/Behaviour.h"

namespace ff {

// What the scene is seen through. The main camera is the active one tagged "MainCamera".
class Camera : public Behaviour {
    FF_CLASS(Camera, Behaviour)
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
};

}  // namespace ff
