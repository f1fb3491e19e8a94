#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A hazard (a pit, fire, deep water): the player who falls in is set back on safe ground and
// offered the revive while the level is still running; the offer's countdown running out
// fails the level. Offered once: a second fall fails the level at once.
class ReviveOffer : public Behaviour {
    FF_CLASS(ReviveOffer, Behaviour)
public:
    Ref<Transform> SafePoint;

    void OnTriggerEnter(Collider& other) override;

private:
    bool offered_ = false;
};

}  // namespace ff::game
