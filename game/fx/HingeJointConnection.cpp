/*
 * Links consecutive children into a chain by setting each upper child's hinge to the next child's
 * body, and records the children in Objects as it goes.
 */
#include "game/fx/HingeJointConnection.h"

#include <string>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace ff::game {

FF_REGISTER(HingeJointConnection) {
    t.FF_FIELD(Objects);
}

void HingeJointConnection::Start() {
    const Transform& self = transform();
    // Replaces whatever list was loaded; with no children it ends up empty and the loop does not
    // run.
    Objects.assign(static_cast<std::size_t>(self.childCount()), Ref<GameObject>{});
    for (int k = 0; k < self.childCount(); ++k) {
        Objects[static_cast<std::size_t>(k)] = &self.GetChild(k)->gameObject();
        // The first child has nothing above it. With three children, k = 1 links child 0 to child
        // 1 and k = 2 links child 1 to child 2, so the last needs no hinge and the first no body.
        if (k == 0) continue;
        GameObject& upper = *Objects[static_cast<std::size_t>(k - 1)];
        auto* hinge = upper.GetComponent<HingeJoint>();
        auto* body = Objects[static_cast<std::size_t>(k)]->GetComponent<Rigidbody>();
        if (hinge == nullptr || body == nullptr) {
            // One missing piece breaks the chain there; the links on either side still hold.
            Debug::LogWarning("HingeJointConnection on " + gameObject().DebugName() + ": link " +
                              std::to_string(k - 1) + " to " + std::to_string(k) + " needs a HingeJoint on " +
                              upper.DebugName() + " and a Rigidbody on " + Objects[static_cast<std::size_t>(k)]->DebugName());
            continue;
        }
        hinge->connectedBody = body;
    }
}

}  // namespace ff::game
