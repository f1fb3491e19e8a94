/*
 * Pools copies of game objects so that repeated spawns reuse them. Spawn takes a free copy of the
 * same original or instantiates one, and Release, or Update once the lifetime is over, hands it
 * back through Free. A copy with a collider or body is parked: it stays active, but far off, on
 * another layer and with its behaviours disabled; other copies are just deactivated. Slots are
 * addressed by index, which the free lists and the object map both store, so a slot must keep its
 * place.
 */
#include "addons/weaponkit/WeaponSystem.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace ff {

FF_REGISTER(WeaponSystem) {}

namespace {

// The "Ignore Raycast" layer: parked copies stay out of every default query.
constexpr int kParkLayer = 2;

// `object` and everything below it, parent before child; `f` may switch behaviours.
template <class F>
void ForEachInCopy(GameObject& object, F&& f) {
    f(object);
    const auto& children = object.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) ForEachInCopy(children[i]->gameObject(), f);
}

bool HasPhysics(GameObject& copy) {
    bool found = false;
    ForEachInCopy(copy, [&](GameObject& go) {
        for (const auto& component : go.components())
            if (dynamic_cast<Collider*>(component.get()) != nullptr || dynamic_cast<Rigidbody*>(component.get()) != nullptr)
                found = true;
    });
    return found;
}

}  // namespace

void WeaponSystem::Awake() { instance.Claim(*this); }

GameObject* WeaponSystem::Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                float lifetime) {
    // An expiry of 0 means no time limit. Spawned at time 10 with a lifetime of 2, a copy expires
    // at 12 and goes back in the first Update at or after that.
    const float expires = lifetime > 0 ? Time::time() + lifetime : 0;
    if (auto it = free_.find(&original); it != free_.end()) {
        std::vector<uint32_t>& free = it->second;
        while (!free.empty()) {
            const uint32_t index = free.back();
            // The entry is dropped whether or not it proves usable: its slot may since have been
            // refilled, even with a copy of another original, so the checks below decide.
            free.pop_back();
            Slot& slot = slots_[index];
            // Destroyed by someone else meanwhile: the slot waits for a new copy.
            if (slot.used || slot.object.get() == nullptr || slot.original != &original) continue;
            return Place(slot, position, rotation, expires);
        }
    }
    GameObject* object = world().Instantiate(original, position, rotation);
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    ++created_;
    // Reuse a slot whose object is gone before growing.
    uint32_t index = 0;
    while (index < slots_.size() && slots_[index].object.get() != nullptr) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[index];
    slot.object = object;
    slot.original = &original;
    slot.expires = expires;
    slot.used = true;
    // Worked out once per copy, so a collider or body added later does not change how the copy is
    // put away.
    slot.parks = HasPhysics(*object);
    slot.parked = false;
    slotOf_[object] = index;
    return object;
}

GameObject* WeaponSystem::Place(Slot& slot, const Vector3& position, const Quaternion& rotation, float expires) {
    GameObject& object = *slot.object.get();
    slot.used = true;
    slot.expires = expires;
    object.transform().SetParent(nullptr, false);
    // The pose must be set before Unpark and SetActive, because an OnEnable may read it:
    // Projectile takes its launch point there, and would otherwise sweep a ray from the parking
    // place.
    object.transform().SetPositionAndRotation(position, rotation);
    if (slot.parked) Unpark(slot);
    object.SetActive(true);
    return &object;
}

void WeaponSystem::Release(GameObject& object) {
    // The map can still hold the address of a destroyed copy, so the slot must confirm that it
    // owns this very object. Whatever the pool does not own is destroyed.
    if (auto it = slotOf_.find(&object); it != slotOf_.end() && it->second < slots_.size() &&
                                         slots_[it->second].object.get() == &object) {
        Free(it->second);
        return;
    }
    world().Destroy(&object);
}

void WeaponSystem::Free(uint32_t index) {
    Slot& slot = slots_[index];
    GameObject* object = slot.object.get();
    // Returning a copy that is already free does nothing, which keeps its index from being listed
    // again.
    if (!slot.used || object == nullptr) return;
    slot.used = false;
    slot.expires = 0;
    if (slot.parks) {
        Park(slot, index);
    } else {
        object->SetActive(false);
    }
    free_[slot.original].push_back(index);
}

void WeaponSystem::Park(Slot& slot, uint32_t index) {
    GameObject& copy = *slot.object.get();
    slot.asleep.clear();
    slot.bodies.clear();
    slot.layers.clear();
    ForEachInCopy(copy, [&](GameObject& go) {
        slot.layers.push_back(go.layer());
        go.SetLayer(kParkLayer);
        // Index loop: an OnDisable may add components.
        for (std::size_t i = 0; i < go.components().size(); ++i) {
            Component* component = go.components()[i].get();
            if (auto* body = dynamic_cast<Rigidbody*>(component)) {
                // The body's own gravity setting is kept for Unpark; with gravity off and no
                // velocity, the parked copy does not fall.
                slot.bodies.push_back({body, body->useGravity});
                body->useGravity = false;
                body->velocity = Vector3::zero;
                body->angularVelocity = Vector3::zero;
                continue;
            }
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            // A behaviour that was already disabled is not recorded, so Unpark will not switch it
            // on. Colliders stay enabled and rely on the layer to keep out of queries.
            if (behaviour == nullptr || dynamic_cast<Collider*>(component) != nullptr || !behaviour->enabled()) continue;
            slot.asleep.emplace_back(behaviour);
            behaviour->SetEnabled(false);
        }
    });
    copy.transform().SetParent(nullptr, false);
    // The slot index spreads parked copies along x, so no two slots share a place: index 3 lies
    // three spacings from the origin.
    copy.transform().SetPosition({static_cast<float>(index) * kParkSpacing, kParkDepth, 0});
    slot.parked = true;
}

void WeaponSystem::Unpark(Slot& slot) {
    GameObject& copy = *slot.object.get();
    std::size_t n = 0;
    ForEachInCopy(copy, [&](GameObject& go) {
        // Layers are matched by visiting order alone, so the hierarchy should not be rearranged
        // while parked. Objects beyond the recorded count keep the layer they have.
        if (n < slot.layers.size()) go.SetLayer(slot.layers[n++]);
    });
    // Bodies come before behaviours, so a velocity set by an OnEnable is not cleared again here.
    for (Body& b : slot.bodies) {
        if (Rigidbody* body = b.body.get()) {
            body->useGravity = b.gravity;
            body->velocity = Vector3::zero;
            body->angularVelocity = Vector3::zero;
            body->WakeUp();
        }
    }
    slot.parked = false;
    for (Ref<Behaviour>& asleep : slot.asleep)
        if (Behaviour* behaviour = asleep.get()) behaviour->SetEnabled(true);
    slot.asleep.clear();
    slot.bodies.clear();
}

void WeaponSystem::Return(GameObject& object) {
    if (WeaponSystem* system = instance.get()) {
        system->Release(object);
    } else {
        World::Current().Destroy(&object);
    }
}

void WeaponSystem::Update() {
    const float now = Time::time();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.used && slot.expires > 0 && now >= slot.expires) Free(i);
    }
}

std::vector<GameObject*> WeaponSystem::FindTargets(std::string_view tag) const {
    return world().FindGameObjectsWithTag(tag);
}

int WeaponSystem::inUse() const {
    int n = 0;
    for (const Slot& slot : slots_) n += slot.used && slot.object.get() != nullptr ? 1 : 0;
    return n;
}

bool WeaponSystem::IsFree(const GameObject& object) const {
    const auto it = slotOf_.find(&object);
    // As in Release, the slot has to confirm the object, since a map entry alone may be out of
    // date.
    return it != slotOf_.end() && it->second < slots_.size() && slots_[it->second].object.get() == &object &&
           !slots_[it->second].used;
}

}  // namespace ff
