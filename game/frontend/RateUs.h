#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The rate-us prompt. For now only the check the level completion makes; it logs and
// returns.
class RateUs : public Behaviour {
    FF_CLASS(RateUs, Behaviour)
public:
    static inline Ref<RateUs> instance;

    void CheckForRateUs();

    void Awake() override;
};

}  // namespace ff::game
