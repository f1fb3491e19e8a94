/*
 * Moves the given object to the start point's position and leaves its rotation as it is; a call
 * with no object is logged and moves nothing.
 */
#include "game/camera/CustomInputForATV.h"

namespace ff::game {

FF_REGISTER(CustomInputForATV) {
    t.FF_FIELD(StartPosition).FF_OP(OnReposition);
}

void CustomInputForATV::OnReposition(Transform* _transform) {
    if (_transform == nullptr) {
        world().log().Error("CustomInputForATV on " + gameObject().DebugName() +
                            ": OnReposition was given no object to put back; give the binding an object");
        return;
    }
    _transform->SetPosition(StartPosition->transform().position());
}

}  // namespace ff::game
