/*
 * Keeps each object's pose relative to its parent and works world values out by walking up the
 * parent chain on each call, so nothing is cached. World setters convert into the parent's frame,
 * store local values and end in Changed(), which bumps the counters of the whole subtree.
 * SetParent relinks the child lists or the scene's root list, restores the world pose if asked,
 * and lets the world run activation callbacks last.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Transform) {}

namespace {
// Stops at an object that is already in the scene, which relies on children sharing their parent's
// scene.
void SetSceneOfSubtree(Transform& t, Scene* scene) {
    GameObject& go = t.gameObject();
    if (go.scene() == scene) return;
    World::SetSceneOf(go, scene);
    for (Transform* c : t.children())
        SetSceneOfSubtree(*c, scene);
}
}  // namespace

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Changed();
}

// Each child's Changed() comes back here for its own children, so moving an object with three
// descendants bumps four counters.
void Transform::ChildrenChanged() {
    for (Transform* c : children_)
        c->Changed();
}
Vector3 Transform::localEulerAngles() const {
    return localRotation_.eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent stands on the left, so the local transform applies first: local x = 1 under an
    // unrotated parent at x = 5 with scale 2 lands at 5 + 2 * 1 = 7.
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}
Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_)
                              : localPosition_;
}
void Transform::SetPosition(const Vector3& p) {
    // The reverse of position(): under that same parent, asking for world x = 7 stores (7 - 5) / 2
    // = 1.
    localPosition_ = parent_ != nullptr ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    Changed();
}
Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}
Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale
    // the result is only an approximation.
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward;
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up;
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right;
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(Quaternion::LookRotation(direction));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    // Rotation only: position and scale play no part, so the vector keeps its length.
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's.
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}
void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Swings the offset from the point: half a turn about y around the origin takes (2, 0, 0) to
    // (-2, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - position();
    // A target at the object's own position gives no direction to face, so the rotation is left as
    // it was.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject& go = gameObject();
    World& w = go.world();
    // IsChildOf counts the object itself, so this also refuses self-parenting. A cycle would make
    // the walks up the parent chain endless.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        w.log().Error("cannot put " + go.DebugName() + " under " + parent->gameObject().DebugName() +
                      ": it is the object itself or one of its children");
        return;
    }
    // A destroyed object goes with the hierarchy it was destroyed in: moved out it would never be
    // removed, and an object moved under one being removed would go without its OnDestroy.
    if (go.destroying() || (parent != nullptr && parent->gameObject().destroying())) {
        w.log().Error("cannot put " + go.DebugName() + " under " +
                      (parent != nullptr ? parent->gameObject().DebugName() : std::string("the scene")) +
                      ": destroyed objects cannot be moved or take children");
        return;
    }
    if (parent != nullptr && parent->gameObject().isTemplate() != go.isTemplate()) {
        w.log().Error("cannot put " + go.DebugName() + " under " + parent->gameObject().DebugName() +
                      ": a prefab and a scene object cannot be parented to each other");
        return;
    }
    // Read before relinking, because all three are worked out through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (go.scene() != nullptr) {
        auto& roots = World::RootsOf(*go.scene());
        roots.erase(std::find(roots.begin(), roots.end(), &go));
    }
    parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(this);
        // The whole subtree follows the new parent's scene. With a null parent the scene stays the
        // same and the object becomes its last root.
        SetSceneOfSubtree(*this, parent->gameObject().scene());
    } else if (go.scene() != nullptr) {
        World::RootsOf(*go.scene()).push_back(&go);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent != nullptr ? parent->lossyScale() : Vector3::one;
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0, the world value is stored undivided.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = Vector3{safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    Changed();
    // Comes last, so the callbacks it may run see the new links and the finished pose.
    w.OnActiveChanged(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw IndexOutOfRange("children of " + gameObject().DebugName(), index, children_.size());
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const GameObject& go = gameObject();
    if (parent_ != nullptr) {
        auto& s = parent_->children_;
        return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
    }
    if (go.scene() == nullptr) return 0;
    auto& roots = World::RootsOf(*go.scene());
    return static_cast<int>(std::find(roots.begin(), roots.end(), &go) - roots.begin());
}

namespace {
template <class T>
void MoveTo(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index counts positions without the item: moving A to 1 in
    // [A, B, C] gives [B, A, C], and INT32_MAX means the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    GameObject& go = gameObject();
    if (parent_ != nullptr) {
        MoveTo(parent_->children_, this, index);
    } else if (go.scene() != nullptr) {
        MoveTo(World::RootsOf(*go.scene()), &go, index);
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(INT32_MAX);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        // Takes the first live child with the name and never backtracks: with two children called
        // "Arm", "Arm/Hand" looks only in the first. Inactive children are found too.
        for (const Transform* c : at->children_) {
            if (c->gameObject().name() == name && !c->gameObject().destroying()) {
                next = c;
                break;
            }
        }
        at = next;
    }
    // An empty path never leaves this transform and reads as not found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // Copied because each SetParent call removes an entry from children_.
    std::vector<Transform*> kids = children_;
    for (Transform* c : kids)
        c->SetParent(nullptr);
}

}  // namespace ff
