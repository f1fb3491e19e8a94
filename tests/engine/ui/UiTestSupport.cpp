#include "tests/engine/ui/UiTestSupport.h"

namespace ff {

FF_REGISTER(UiProbe) {
    t.Operation("Ping", &UiProbe::Ping)
        .Operation("TakeBool", &UiProbe::TakeBool)
        .Operation("TakeInt", &UiProbe::TakeInt)
        .Operation("TakeFloat", &UiProbe::TakeFloat)
        .Operation("TakeString", &UiProbe::TakeString)
        .Operation("TakeObject", &UiProbe::TakeObject)
        .Operation("TakeText", &UiProbe::TakeText)
        .Operation("TakeSprite", &UiProbe::TakeSprite)
        .Operation("Boom", &UiProbe::Boom);
}

}  // namespace ff
