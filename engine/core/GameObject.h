#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Hooks.h"
#include "engine/core/Object.h"

namespace ff {

class Scene;
class Transform;
class World;

// A node of a scene: name, tag, layer, active flag, a Transform (always its first component)
// and an ordered list of components. Made and destroyed through the World.
class GameObject final : public Object {
    FF_CLASS(GameObject, Object)
public:
    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake/OnEnable down the hierarchy (parent before child); deactivation
    // runs OnDisable and ends the routines and timed calls of every behaviour below.
    void SetActive(bool active);

    [[nodiscard]] Transform& transform() const { return *transform_; }
    [[nodiscard]] World& world() const { return *world_; }
    // The scene it belongs to; nullptr for prefab templates, which never run.
    [[nodiscard]] Scene* scene() const { return scene_; }
    [[nodiscard]] bool isTemplate() const { return scene_ == nullptr; }
    [[nodiscard]] bool destroying() const { return destroying_; }

    // "/Root/Child/Leaf"
    [[nodiscard]] std::string path() const;
    [[nodiscard]] std::string DebugName() const override { return "'" + path() + "'"; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);  // nullptr (logged) when it can't be made

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying()) return t;
        return nullptr;
    }
    [[nodiscard]] Component* GetComponent(const TypeInfo& type, int nth = 0) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->destroying()) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parent, up to the root.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject() = default;

    Component* AttachComponent(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks);
    void ForEachInHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the world brings the object to life
    bool live_ = false;               // Awake has been offered (false while being built)
    bool destroying_ = false;
    bool persistent_ = false;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t worldIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component class");
    auto c = std::make_unique<T>();
    T* raw = c.get();
    const TypeInfo& type = TypeOf<T>();
    if constexpr (std::is_base_of_v<Behaviour, T>) TypeRegistry::Instance().NoteHookBatches<T>();
    type.LabelReferences(raw);
    AttachComponent(std::move(c), type, HooksOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    ForEachInHierarchy(includeInactive, [&](const GameObject& go) {
        for (T* t : go.GetComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace ff
