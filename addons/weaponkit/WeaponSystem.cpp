#include "addons/weaponkit/WeaponSystem.h"

namespace ff {

FF_REGISTER(WeaponSystem) {}

void WeaponSystem::Awake() { instance.Claim(*this); }

GameObject* WeaponSystem::Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                float lifetime) {
    const float expires = lifetime > 0 ? Time::time() + lifetime : 0;
    for (Slot& slot : slots_) {
        GameObject* object = slot.object.get();
        if (slot.used || slot.original != &original || object == nullptr) continue;
        slot.used = true;
        slot.expires = expires;
        object->transform().SetParent(nullptr, false);
        object->transform().SetPositionAndRotation(position, rotation);
        object->SetActive(true);
        return object;
    }
    GameObject* object = world().Instantiate(original, position, rotation);
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    ++created_;
    // Reuse a slot whose object is gone (destroyed by someone else) before growing.
    for (Slot& slot : slots_) {
        if (slot.object.get() == nullptr) {
            slot = {object, &original, expires, true};
            return object;
        }
    }
    slots_.push_back({object, &original, expires, true});
    return object;
}

void WeaponSystem::Release(GameObject& object) {
    for (Slot& slot : slots_) {
        if (slot.object.get() != &object) continue;
        slot.used = false;
        slot.expires = 0;
        object.SetActive(false);
        return;
    }
    world().Destroy(&object);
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
    for (Slot& slot : slots_) {
        if (!slot.used || slot.expires <= 0 || now < slot.expires) continue;
        if (GameObject* object = slot.object.get()) {
            slot.used = false;
            slot.expires = 0;
            object->SetActive(false);
        }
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

}  // namespace ff
