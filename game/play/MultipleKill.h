#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A group of targets that must all die: each child of its object is one kill, and the last
// completes the level.
class MultipleKill : public Behaviour {
    FF_CLASS(MultipleKill, Behaviour)
public:
    int KillCount = 0;  // kills still needed; the child count before the first frame
    static inline Ref<MultipleKill> instance{"MultipleKill::instance"};

    void Start() override;

    void OnKill();
};

}  // namespace ff::game
