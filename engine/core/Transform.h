#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ff {

enum class Space { World, Self };

// Position, rotation and scale relative to the parent, and the ordered list of children.
// World values are worked out from the parent chain when asked.
class Transform final : public Component {
    FF_CLASS(Transform, Component)
public:
    [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);  // normalised
    [[nodiscard]] const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    [[nodiscard]] Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    [[nodiscard]] Vector3 position() const;
    void SetPosition(const Vector3& p);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    [[nodiscard]] Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const;
    [[nodiscard]] Vector3 up() const;
    [[nodiscard]] Vector3 right() const;
    void SetForward(const Vector3& direction);

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const;
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up);

    // ---- hierarchy ----
    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the world pose by default. Moving under an inactive parent deactivates in
    // hierarchy (and the reverse), with the callbacks that go with it.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    // Throws IndexOutOfRange (logged by the loop) when out of range: indices come from scene data.
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A child by name, or a path of names "Arm/Hand"; nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // Counts changes of the world pose or scale: any local change here or in a parent, and
    // any move to another parent. Those that mirror the pose elsewhere keep the count they
    // last saw and skip the work while it holds.
    [[nodiscard]] uint32_t changeCount() const { return changes_; }
    // A mirror of many transforms that rarely move (the static colliders of a level) watches
    // them, and then learns from one number that none of them changed: it counts the changes
    // of every watched transform, in all worlds.
    void AddWatcher() { ++watchers_; }
    void RemoveWatcher() {
        if (watchers_ > 0) --watchers_;
    }
    [[nodiscard]] static uint32_t watchedChangeCount() { return watchedChanges_; }

private:
    friend class World;
    friend class GameObject;

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t changes_ = 0;
    uint32_t watchers_ = 0;
    static inline uint32_t watchedChanges_ = 0;

    // Counts a change here and below.
    void Changed() {
        ++changes_;
        if (watchers_ != 0) ++watchedChanges_;
        if (!children_.empty()) ChildrenChanged();
    }
    void ChildrenChanged();
};

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>(); c != nullptr) return c;
    }
    return nullptr;
}

}  // namespace ff
