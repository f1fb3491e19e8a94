#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

namespace ff {

// The kit's scene object: the object pool and the target finder. Weapons work without one
// (they make and remove copies), but then every shot allocates.
//
// Pooled copies live in the scene of the weapon system, so a scene load ends them with it.
class WeaponSystem : public Behaviour {
    FF_CLASS(WeaponSystem, Behaviour)
public:
    static inline Singleton<WeaponSystem, kPublishWhenEmpty> instance{"WeaponSystem::instance"};

    void Awake() override;
    void Update() override;

    // A copy of `original` at the pose, active; from the pool when a free one is there.
    // `lifetime` > 0 returns it to the pool after that many seconds; 0 keeps it until Release.
    GameObject* Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                      float lifetime = 0);
    // Back to the pool (deactivated). An object that did not come from this pool is destroyed.
    void Release(GameObject& object);

    // The live objects carrying `tag` (the lock-on's candidates).
    [[nodiscard]] std::vector<GameObject*> FindTargets(std::string_view tag) const;

    [[nodiscard]] int created() const { return created_; }
    [[nodiscard]] int inUse() const;

    // Releases through the published system when there is one, else destroys.
    static void Return(GameObject& object);

private:
    struct Slot {
        Ref<GameObject> object;
        const GameObject* original = nullptr;
        float expires = 0;  // 0: held until released
        bool used = false;
    };
    std::vector<Slot> slots_;
    int created_ = 0;
};

}  // namespace ff
