#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Punches its object's scale out by a quarter and back, twice a second over 2 seconds, again
// and again from its first frame: a pickup or a button that keeps asking to be noticed.
class Kinetro_M : public Behaviour {
    FF_CLASS(Kinetro_M, Behaviour)
public:
    void Start() override;
};

}  // namespace ff::game
