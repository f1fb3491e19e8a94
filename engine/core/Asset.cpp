#include "engine/core/Asset.h"

namespace ff {

FF_REGISTER(Asset) {}

}  // namespace ff
