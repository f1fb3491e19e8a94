#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Pops its object in from nothing to full size over a second before its first frame (once:
// later activations show it as it is).
class ScaleOnEnable : public Behaviour {
    FF_CLASS(ScaleOnEnable, Behaviour)
public:
    void Start() override;
};

}  // namespace ff::game
