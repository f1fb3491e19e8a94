#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A reset hook for buttons and events: puts an object back at the start point.
class CustomInputForATV : public Behaviour {
    FF_CLASS(CustomInputForATV, Behaviour)
public:
    Ref<GameObject> StartPosition;

    void OnReposition(Transform* _transform);
};

}  // namespace ff::game
