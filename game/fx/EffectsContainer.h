#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Holds the effect templates other behaviours drop into the world, published in `instance`
// before its first frame (the last one to start is the one published).
class EffectsContainer : public Behaviour {
    FF_CLASS(EffectsContainer, Behaviour)
public:
    Ref<GameObject> DropedEffect;
    Ref<GameObject> ConfettiEffect;  // kept for scenes; nothing here drops it
    static inline Singleton<EffectsContainer, kAlwaysOverwrite> instance{"EffectsContainer::instance"};

    void Start() override;
    // A copy of DropedEffect at `pos`, turned by `rot`; nullptr (logged) without one.
    GameObject* DroppedFx(const Vector3& pos, const Quaternion& rot);
};

}  // namespace ff::game
