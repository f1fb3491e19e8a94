#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/store/PlayerSkins.h"

namespace ff::game {

// On the playable character of a level: before its first frame it dresses the character in
// the skin of the item equipped in the character store ("EquipedItem"), one material per
// renderer. Our characters are built of plain mesh renderers, so any renderer will do where
// a skinned one would be named.
class UpgradePlayerStat : public Behaviour {
    FF_CLASS(UpgradePlayerStat, Behaviour)
public:
    Ref<Renderer> WolfBody_LOD0;
    Ref<Renderer> WolfBody_LOD1;
    Ref<Renderer> WolfClaws;
    Ref<Renderer> WolfFur_LOD0;
    Ref<Renderer> WolfFur_LOD1;
    Ref<Renderer> WolfFur_LOD2;
    Ref<Renderer> WolfWiskers;
    int UpgradeValue = 0;  // the equipped index once read
    std::vector<BikeUpgradeData> bikeUpgradeData;
    std::vector<PlayerSkins> playerSkins;  // one per item index

    void Start() override;
};

}  // namespace ff::game
