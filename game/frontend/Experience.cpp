/*
 * Shows the consent panel at start unless this run or the saved value says it was shown before.
 * Both answers only hide the panel.
 */
#include "game/frontend/Experience.h"

#include "game/core/PrefKeys.h"
#include "game/frontend/WebPage.h"

namespace ff::game {

FF_REGISTER(Experience) {
    t.FF_FIELD(panel)
        .FF_FIELD(PrivacyPolicyUrl)
        .FF_OP(experience)
        .FF_OP(I_Agree)
        .FF_OP(LearnHow)
        .FF_OP(Not_Agree);
}

void Experience::Start() {
    experience();
}

void Experience::Validate(std::vector<std::string>& problems) const {
    CheckPageAddress("PrivacyPolicyUrl", PrivacyPolicyUrl, false, problems);
}

void Experience::experience() {
    // The static flag covers this run and the saved value covers later ones; both are set on
    // showing, before the player answers.
    if (IsOnce || Prefs::GetInt(keys::Consent) != 0) return;
    panel->SetActive(true);
    IsOnce = true;
    Prefs::SetInt(keys::Consent, 1);
}

void Experience::I_Agree() {
    panel->SetActive(false);
}

void Experience::Not_Agree() {
    panel->SetActive(false);
}

void Experience::LearnHow() {
    OpenPage(*this, "PrivacyPolicyUrl", PrivacyPolicyUrl);
}

}  // namespace ff::game
