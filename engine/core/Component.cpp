/*
 * Forwards a component's queries to the game object it is attached to, which must be set before
 * they are called; DebugName alone copes without one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ff {

FF_REGISTER(Component) {}

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

std::string Component::DebugName() const {
    // type_ must already be set, even for a component that is not attached.
    return type_->name() + " on " +
           (gameObject_ != nullptr ? gameObject_->DebugName() : std::string("nothing"));
}

}  // namespace ff
