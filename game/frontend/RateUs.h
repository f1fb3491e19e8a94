#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The rate-us prompt. For now only the check the level completion makes; it logs and
// returns.
class RateUs : public Behaviour {
    FF_CLASS(RateUs, Behaviour)
public:
    // The prompt that made the last check; published as it wakes, so the first check of a
    // run has a prompt to go to.
    static inline Singleton<RateUs, kAlwaysOverwrite> instance{"RateUs::instance"};

    void CheckForRateUs();

    void Awake() override;
};

}  // namespace ff::game
