#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A trail of checkpoints, its children: the HUD shows how many there are and how many the
// player has reached.
class CheckPointTrail : public Behaviour {
    FF_CLASS(CheckPointTrail, Behaviour)
public:
    int Reached = 0;

    void Start() override;

    // One more checkpoint of the trail reached.
    void Reach();

private:
    void Show();
};

}  // namespace ff::game
