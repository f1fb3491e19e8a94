#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// The rate-the-game popup: from the third level completion of a run of the app on, at every
// completion, until the player once followed it to the store page.
class RateUs : public Behaviour {
    FF_CLASS(RateUs, Behaviour)
public:
    // Checks made in this run of the app; not saved.
    static inline int RateUsCount = 0;
    Ref<GameObject> RateUsPopup;
    // The prompt that made the last check; published as it wakes, so the first check of a
    // run has a prompt to go to.
    static inline Singleton<RateUs, kAlwaysOverwrite> instance{"RateUs::instance"};
    std::string StorePageUrl;  // the store's web page of an app, without its "id" query

    void Awake() override;
    void Validate(std::vector<std::string>& problems) const override;

    void CheckForRateUs();
    void GoToStoreLink();
    void NotNow();
};

}  // namespace ff::game
