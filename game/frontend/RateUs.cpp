#include "game/frontend/RateUs.h"

namespace ff::game {

FF_REGISTER(RateUs) {
    t.FF_OP(CheckForRateUs);
}

void RateUs::Awake() {
    instance = this;
}

void RateUs::CheckForRateUs() {
    world().log().Debug("RateUs: rate prompt check");
}

}  // namespace ff::game
