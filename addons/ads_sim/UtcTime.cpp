#include "addons/ads_sim/UtcTime.h"

namespace ff::ads {

// No fields a scene could set: the moment is taken by code when an ad arrives.
FF_REGISTER(UtcTime) {}

}  // namespace ff::ads
