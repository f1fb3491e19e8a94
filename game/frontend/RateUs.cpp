#include "game/frontend/RateUs.h"

#include "game/core/PrefKeys.h"
#include "game/frontend/WebPage.h"

namespace ff::game {

namespace {

// The popup first shows at the check after this many.
constexpr int kChecksBeforePopup = 2;

}  // namespace

FF_REGISTER(RateUs) {
    t.FF_FIELD(RateUsPopup).FF_FIELD(StorePageUrl).FF_OP(CheckForRateUs).FF_OP(GoToStoreLink).FF_OP(NotNow);
}

// Published as it wakes, so the level's first completion has a prompt to ask.
void RateUs::Awake() {
    instance.Claim(*this);
}

void RateUs::Validate(std::vector<std::string>& problems) const {
    CheckPageAddress("StorePageUrl", StorePageUrl, true, problems);
}

void RateUs::CheckForRateUs() {
    instance.Claim(*this);
    if (Prefs::GetInt(keys::RateUsDone) != 0) return;
    ++RateUsCount;
    if (RateUsCount > kChecksBeforePopup) RateUsPopup->SetActive(true);
}

void RateUs::GoToStoreLink() {
    // Only a page that opened counts as rated: otherwise the popup comes back at a later check.
    if (OpenStorePage(*this, "StorePageUrl", StorePageUrl)) Prefs::SetInt(keys::RateUsDone, 1);
    RateUsPopup->SetActive(false);
}

void RateUs::NotNow() {
    RateUsPopup->SetActive(false);
}

}  // namespace ff::game
