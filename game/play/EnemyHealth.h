#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A creature's death flag, set when its health runs out and read by the creatures that
// chase; it does nothing by itself.
class EnemyHealth : public Behaviour {
    FF_CLASS(EnemyHealth, Behaviour)
public:
    bool isDead = false;
    Ref<Collider> mAttackTrigger;  // the creature's attack zone
    static inline Ref<EnemyHealth> instance{"EnemyHealth::instance"};
};

}  // namespace ff::game
