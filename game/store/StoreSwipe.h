#pragma once

#include "engine/core/Engine.h"
#include "game/store/playerStoreManager.h"

namespace ff::game {

// Swipes the gun store by dragging: a drag to the left shows the next gun, to the right the
// previous one, as the arrow buttons would. Bind `Hold` with the dynamic argument to the
// onPointerDown and onPointerUp of a PointerTrigger over the models, so that panels above it
// (the confirmation, the not-enough-coins message) take the drags.
class StoreSwipe : public Behaviour {
    FF_CLASS(StoreSwipe, Behaviour)
public:
    Ref<playerStoreManager> store;
    // How far a drag must go sideways to count, as a share of the screen's width; a drag
    // more up or down than sideways never counts.
    float minDistance = 0.12f;

    void Hold(bool down);

private:
    Vector2 start_;
    bool held_ = false;
};

}  // namespace ff::game
