/*
 * Counts each launch; enabling the object calls the virtual Run if RunOnEnable is set.
 */
#include "addons/fxkit/ControlledObject.h"

namespace ff {

FF_REGISTER(ControlledObject) { t.FF_FIELD(RunOnEnable).FF_OP(Run); }

void ControlledObject::OnEnable() {
    if (RunOnEnable) Run();
}

void ControlledObject::Run() { ++runs_; }

}  // namespace ff
