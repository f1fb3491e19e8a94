#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Names the object that shows the player a turn ahead; it has no behaviour of its own.
class TurnAlert : public Behaviour {
    FF_CLASS(TurnAlert, Behaviour)
public:
    Ref<GameObject> TurnCarrier;
};

}  // namespace ff::game
