/*
 * Registers the probe type and its operations, so that test scenes can name them in their JSON
 * bindings.
 */
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {

FF_REGISTER(UiProbe) {
    t.FF_OP(Ping)
        .FF_OP(TakeBool)
        .FF_OP(TakeInt)
        .FF_OP(TakeFloat)
        .FF_OP(TakeString)
        .FF_OP(TakeObject)
        .FF_OP(TakeText)
        .FF_OP(TakeSprite)
        .FF_OP(Boom)
        .FF_OP(TakeFour)
        .FF_OP(TakeKind);
}

}  // namespace ff
