#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Stretches its object sideways to 1.25 over a second with an elastic wind-up, again and again,
// while started by a button or an event; StopTweening leaves it where it is.
class Kinetro_Position : public Behaviour {
    FF_CLASS(Kinetro_Position, Behaviour)
public:
    void StartTweening();
    void StopTweening();
};

}  // namespace ff::game
