#include "addons/weaponkit/Damage.h"

#include <algorithm>

namespace ff {

FF_REGISTER(Damage) {
    t.FF_FIELD(Owner).FF_FIELD(Target).FF_FIELD(TargetTag).FF_FIELD(IgnoreTag).FF_FIELD(HitOperation);
}

namespace {

bool Contains(const std::vector<std::string>& tags, const std::string& tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

bool Damage::Ignores(const GameObject& object) const {
    if (Contains(IgnoreTag, object.tag())) return true;
    const GameObject* owner = Owner.get();
    if (owner == nullptr) return false;
    // The owner's whole body: a shot never hits the hand that fired it.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == owner) return true;
    return false;
}

bool Damage::ApplyTo(GameObject& struck) const {
    for (Transform* t = &struck.transform(); t != nullptr; t = t->parent()) {
        GameObject& go = t->gameObject();
        for (const auto& component : go.components()) {
            const OperationInfo* op = component->type().FindOperation(HitOperation);
            if (op == nullptr || op->arity() != 0) continue;
            // The receiver's object decides whether this is a target (a collider on an
            // untagged part still belongs to its tagged creature).
            if (!TargetTag.empty() && !Contains(TargetTag, go.tag())) return false;
            op->invoke(component.get(), {});
            return true;
        }
    }
    return false;
}

}  // namespace ff
