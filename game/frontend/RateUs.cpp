#include "game/frontend/RateUs.h"

namespace ff::game {

FF_REGISTER(RateUs) {
    t.FF_OP(CheckForRateUs);
}

void RateUs::Awake() {
    instance.Claim(*this);
}

void RateUs::CheckForRateUs() {
    instance.Claim(*this);
    world().log().Debug("RateUs: rate prompt check");
}

}  // namespace ff::game
