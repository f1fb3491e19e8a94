/*
 * Defines the key code enum table and the time scale setter that logs refused values.
 */
#include "engine/core/Services.h"

namespace ff {

template <>
const EnumInfo& EnumInfoOf<KeyCode>() {
    // Built on the first call and then shared; entry i pairs KeyCodeName's text with i.
    static const EnumInfo info = [] {
        EnumInfo keys{"KeyCode", {}};
        for (int i = 0; i < kKeyCodeCount; ++i) keys.values.emplace_back(KeyCodeName(static_cast<KeyCode>(i)), i);
        return keys;
    }();
    return info;
}

void Time::SetTimeScale(float scale) {
    World& w = World::Current();
    if (!w.time().SetTimeScale(scale))
        w.log().Error("time scale " + std::to_string(scale) + " refused: it must be 0 or more");
}

}  // namespace ff
