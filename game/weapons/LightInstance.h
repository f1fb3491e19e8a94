#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Sits on the blade of a saber model (the object whose height the light tweens, its pivot at
// the hilt) and hands the blade and its spark to the scene's light controller. The blade starts
// retracted.
class LightInstance : public Behaviour {
    FF_CLASS(LightInstance, Behaviour)
public:
    Ref<GameObject> spark;

    void Start() override;
};

}  // namespace ff::game
