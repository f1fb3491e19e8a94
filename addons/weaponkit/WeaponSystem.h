#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace ff {

class Rigidbody;

// The kit's scene object: the object pool and the target finder. Weapons work without one
// (they make and remove copies), but then every shot allocates.
//
// Pooled copies live in the scene of the weapon system, so a scene load ends them with it.
//
// A copy with physics (a collider or a rigid body anywhere in it) is parked rather than
// switched off when it comes back: it stays active, with its bodies and colliders in the
// physics world, but moved far below the level to a place of its own, at rest, without
// gravity, on the "Ignore Raycast" layer, and with every other behaviour in it switched off
// (renderers, the projectile). Taking a body out of the physics world and putting it back on
// every shot costs more than the step that moves it. Spawning switches those behaviours on
// again, so their OnEnable sees the new pose as for a copy without physics.
class WeaponSystem : public Behaviour {
    FF_CLASS(WeaponSystem, Behaviour)
public:
    static inline Singleton<WeaponSystem, kPublishWhenEmpty> instance{"WeaponSystem::instance"};

    // Where parked copies wait: this far below the origin, a few units apart.
    static constexpr float kParkDepth = -100000;
    static constexpr float kParkSpacing = 4;

    void Awake() override;
    void Update() override;

    // A copy of `original` at the pose, active; from the pool when a free one is there.
    // `lifetime` > 0 returns it to the pool after that many seconds; 0 keeps it until Release.
    GameObject* Spawn(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                      float lifetime = 0);
    // Back to the pool (switched off, or parked). An object that did not come from this pool
    // is destroyed. Releasing a copy that is already back does nothing.
    void Release(GameObject& object);

    // The live objects carrying `tag` (the lock-on's candidates).
    [[nodiscard]] std::vector<GameObject*> FindTargets(std::string_view tag) const;

    [[nodiscard]] int created() const { return created_; }
    [[nodiscard]] int inUse() const;
    // Whether `object` is a pooled copy waiting in the pool (switched off or parked).
    [[nodiscard]] bool IsFree(const GameObject& object) const;

    // Releases through the published system when there is one, else destroys.
    static void Return(GameObject& object);

private:
    struct Body {
        Ref<Rigidbody> body;
        bool gravity = false;
    };
    struct Slot {
        Ref<GameObject> object;
        const GameObject* original = nullptr;
        float expires = 0;  // 0: held until released
        bool used = false;
        bool parks = false;   // has physics: parked instead of switched off
        bool parked = false;
        // What parking changed, to be put back at the next spawn (capacity kept between uses).
        std::vector<Ref<Behaviour>> asleep;
        std::vector<Body> bodies;
        std::vector<int> layers;  // of the copy's objects, in hierarchy order
    };
    void Free(uint32_t index);
    void Park(Slot& slot, uint32_t index);
    void Unpark(Slot& slot);
    GameObject* Place(Slot& slot, const Vector3& position, const Quaternion& rotation, float expires);

    std::vector<Slot> slots_;
    // Free slots by template, most recently freed last.
    std::unordered_map<const GameObject*, std::vector<uint32_t>> free_;
    std::unordered_map<const GameObject*, uint32_t> slotOf_;
    int created_ = 0;
};

}  // namespace ff
