#include "engine/core/Services.h"

namespace ff {

void Time::SetTimeScale(float scale) {
    World& w = World::Current();
    if (!w.time().SetTimeScale(scale))
        w.log().Error("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
}

}  // namespace ff
