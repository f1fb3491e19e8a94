/*
 * Carries activation changes and new components to the world, and searches components and the
 * transform tree. AddComponent by type ends in AttachComponent, which fills in the component's
 * links before the world hears of it. Lookups pass over components marked as destroying, which can
 * still be in the list.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(GameObject) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

std::string GameObject::path() const {
    std::string out;
    // Climbs from this object to the root, putting each name in front: "/Leaf", then
    // "/Child/Leaf", then "/Root/Child/Leaf".
    for (const Transform* t = transform_; t != nullptr; t = t->parent())
        out.insert(0, "/" + t->gameObject().name_);
    return out;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks) {
    Component* raw = c.get();
    // Owner, type and hook mask are set before OnComponentAdded, so the world is handed a
    // component that already knows them.
    raw->gameObject_ = this;
    raw->type_ = &type;
    if (auto* b = dynamic_cast<Behaviour*>(raw)) b->hooks_ = hooks;
    components_.push_back(std::move(c));
    ++Component::listChanges_;
    world_->OnComponentAdded(*raw);
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) {
        world_->log().Error("cannot add component '" + type.name() + "' to " + DebugName() +
                            ": it is not a registered component class that can be created");
        return nullptr;
    }
    // Labels go on before attaching, so an empty Ref used from then on can name its field in the
    // error.
    type.LabelReferences(c.get());
    return AttachComponent(std::move(c), type, type.hooks());
}

Component* GameObject::GetComponent(const TypeInfo& type, int nth) const {
    for (const auto& c : components_) {
        // The && chain lowers nth only on a live match: nth = 1 passes over the first match and
        // returns the second.
        if (!c->destroying() && type.IsInstance(c.get()) && nth-- == 0) return c.get();
    }
    return nullptr;
}

void GameObject::ForEachInHierarchy(bool includeInactive,
                                    const std::function<bool(const GameObject&)>& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!fn(*this)) return;
    // A stack, not recursion, and an early exit once fn says stop.
    std::vector<const Transform*> stack(transform_->children().rbegin(), transform_->children().rend());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const GameObject& go = t->gameObject();
        // Skipping here drops the whole subtree, because children are pushed only after this test.
        if (go.destroying_ || (!includeInactive && !go.activeInHierarchy_)) continue;
        if (!fn(go)) return;
        // Children are pushed last to first, so the first child is popped next and the walk stays
        // depth first in sibling order.
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
}

}  // namespace ff
