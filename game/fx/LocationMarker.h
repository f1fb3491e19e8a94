#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ff::game {

// An on-screen marker over this object (a goal, say) with its distance from the viewer
// `targets`, kept within the screen's edges; when the object is behind the viewer the marker
// flips to the opposite side, pointing the way to turn. `offSet` x and y shift it in pixels.
// Without `targets` the viewer is the main camera.
class LocationMarker : public Behaviour {
    FF_CLASS(LocationMarker, Behaviour)
public:
    Ref<Image> img;
    Ref<Transform> targets;
    Ref<Text> Meter;
    Vector3 offSet;

    void Start() override;
    void Update() override;
};

}  // namespace ff::game
