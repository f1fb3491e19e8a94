#include "game/ads/AdCallback.h"

namespace ff::game {

// Nothing a scene could set: callbacks are made by code.
FF_REGISTER(AdCallback) {}

}  // namespace ff::game
