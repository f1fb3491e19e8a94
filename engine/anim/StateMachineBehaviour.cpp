/*
 * Registers the behaviour base class and names instances that have no id by their registered type.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <typeinfo>

namespace ff {

FF_REGISTER(StateMachineBehaviour) {}

std::string StateMachineBehaviour::DebugName() const {
    if (!id().empty()) return Asset::DebugName();
    const TypeInfo* best = nullptr;
    // Base types match too; IsA moves the choice to the more derived one.
    for (const TypeInfo* t : TypeRegistry::Instance().All())
        if (t->isAsset() && t->IsInstance(this) && (best == nullptr || t->IsA(*best))) best = t;
    return "state behaviour " + (best != nullptr ? best->name() : std::string("?"));
}

}  // namespace ff
