#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace ff {

class GameObject;
class Transform;
class World;

// Something attached to a game object. The object owns its components.
class Component : public Object {
    FF_CLASS(Component, Object)
public:
    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] World& world() const;
    [[nodiscard]] const TypeInfo& type() const { return *type_; }

    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const std::string& tag() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True once Destroy was called on it or on its object (it is removed at the end of the frame).
    [[nodiscard]] bool destroying() const { return destroying_; }

    [[nodiscard]] std::string DebugName() const override;

    // Called by the scene loader once every field is set and every reference resolved; a
    // class with links the table cannot check (operation names, say) reports problems here.
    virtual void Validate(std::vector<std::string>& /*problems*/) const {}
    // Called on a copy (Instantiate, prefab instances) once its fields are copied from the
    // original, for state the table does not copy: things the original owns.
    virtual void CopiedFrom(const Component& /*original*/) {}

    // Counts components attached and freed, in every world: a system that caches what an
    // object's components are sees from one number that no list changed.
    [[nodiscard]] static uint32_t listChangeCount() { return listChanges_; }

    ~Component() override { ++listChanges_; }

private:
    static inline uint32_t listChanges_ = 0;
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroying_ = false;
};

}  // namespace ff
