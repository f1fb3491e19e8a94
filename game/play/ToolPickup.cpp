/*
 * Parents the tool to the first object tagged Player that enters its trigger, then sets its held
 * position and rotation relative to that object.
 */
#include "game/play/ToolPickup.h"

namespace ff::game {

FF_REGISTER(ToolPickup) {
    t.FF_FIELD(HeldPosition).FF_FIELD(HeldRotation);
}

void ToolPickup::OnTriggerEnter(Collider& other) {
    GameObject& player = other.gameObject();
    if (held_ || !player.CompareTag("Player")) return;
    held_ = true;
    Transform& own = transform();
    own.SetParent(&player.transform(), false);
    own.SetLocalPosition(HeldPosition);
    own.SetLocalRotation(Quaternion::Euler(HeldRotation));
}

}  // namespace ff::game
