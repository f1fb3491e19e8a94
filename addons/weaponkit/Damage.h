#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff {

// The kit's damage: who fired, what it may hit, and how a hit is delivered. The receiving
// side is the game's: a hit calls the operation named `HitOperation` (no arguments) on the
// first component that has it, on the struck object or the nearest parent that has one.
class Damage : public Behaviour {
    FF_CLASS(Damage, Behaviour)
public:
    Ref<GameObject> Owner;
    Ref<GameObject> Target;  // the weapon's lock, for homing kinds
    std::vector<std::string> TargetTag;  // empty: anything not ignored may be hit
    std::vector<std::string> IgnoreTag;
    std::string HitOperation = "ApplyDamage";

    // Whether a shot of this damage passes through `object` (its owner, an ignored tag).
    [[nodiscard]] bool Ignores(const GameObject& object) const;
    // Delivers one hit to `struck`; true when a receiver took it.
    bool ApplyTo(GameObject& struck) const;

    // Every damage component of `shot` and below it, without gathering them (a shot from the
    // pool allocates nothing).
    template <class F>
    static void ForEachIn(GameObject& shot, F&& f) {
        for (const auto& component : shot.components())
            if (auto* damage = dynamic_cast<Damage*>(component.get())) f(*damage);
        for (Transform* child : shot.transform().children()) ForEachIn(child->gameObject(), f);
    }
};

}  // namespace ff
