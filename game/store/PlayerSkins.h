#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace ff::game {

// One skin of the playable character: a material for each of UpgradePlayerStat's renderers,
// under the same names.
struct PlayerSkins {
    FF_CLASS(PlayerSkins, void)
public:
    Ref<Material> WolfBody_LOD0;
    Ref<Material> WolfBody_LOD1;
    Ref<Material> WolfClaws;
    Ref<Material> WolfFur_LOD0;
    Ref<Material> WolfFur_LOD1;
    Ref<Material> WolfFur_LOD2;
    Ref<Material> WolfWiskers;
};

// A speed figure per upgrade; nothing reads it.
struct BikeUpgradeData {
    FF_CLASS(BikeUpgradeData, void)
public:
    float Speed = 0;
};

}  // namespace ff::game
