#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace ff::game {

// Fades a creature in from nothing over the first 2 seconds of game time since the game
// began: its skinned mesh's colour is white with alpha half the game time (past 1 it is
// simply opaque).
class MaterialAlpha : public Behaviour {
    FF_CLASS(MaterialAlpha, Behaviour)
public:
    Ref<Material> enemyAlpha;
    float fadetime = 0;

    void Start() override;
    void Update() override;
};

}  // namespace ff::game
