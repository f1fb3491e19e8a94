/*
 * Dresses the level's character in the skin of the equipped item. Start reads the saved index,
 * picks that entry of playerSkins and walks a table that pairs each renderer of the component with
 * the material of the same part in the skin. A bad index leaves the whole character unchanged,
 * while an empty reference skips a single part.
 */
#include "game/store/UpgradePlayerStat.h"

#include "game/core/PrefKeys.h"

namespace ff::game {

FF_REGISTER(PlayerSkins) {
    t.FF_FIELD(WolfBody_LOD0)
        .FF_FIELD(WolfBody_LOD1)
        .FF_FIELD(WolfClaws)
        .FF_FIELD(WolfFur_LOD0)
        .FF_FIELD(WolfFur_LOD1)
        .FF_FIELD(WolfFur_LOD2)
        .FF_FIELD(WolfWiskers);
}

FF_REGISTER(BikeUpgradeData) {
    t.FF_FIELD(Speed);
}

FF_REGISTER(UpgradePlayerStat) {
    t.FF_FIELD(WolfBody_LOD0)
        .FF_FIELD(WolfBody_LOD1)
        .FF_FIELD(WolfClaws)
        .FF_FIELD(WolfFur_LOD0)
        .FF_FIELD(WolfFur_LOD1)
        .FF_FIELD(WolfFur_LOD2)
        .FF_FIELD(WolfWiskers)
        .FF_FIELD(UpgradeValue)
        .FF_FIELD(bikeUpgradeData)
        .FF_FIELD(playerSkins);
}

namespace {

// Each renderer and the skin's material of the same name, in field order.
struct Slot {
    // Used only in the error text, to name the part that was skipped.
    const char* name;
    Ref<Renderer> UpgradePlayerStat::*renderer;
    Ref<Material> PlayerSkins::*material;
};

// A new body part needs a row here as well as its fields in both classes: Start dresses only what
// this table lists.
constexpr Slot kSlots[] = {
    {"WolfBody_LOD0", &UpgradePlayerStat::WolfBody_LOD0, &PlayerSkins::WolfBody_LOD0},
    {"WolfBody_LOD1", &UpgradePlayerStat::WolfBody_LOD1, &PlayerSkins::WolfBody_LOD1},
    {"WolfClaws", &UpgradePlayerStat::WolfClaws, &PlayerSkins::WolfClaws},
    {"WolfFur_LOD0", &UpgradePlayerStat::WolfFur_LOD0, &PlayerSkins::WolfFur_LOD0},
    {"WolfFur_LOD1", &UpgradePlayerStat::WolfFur_LOD1, &PlayerSkins::WolfFur_LOD1},
    {"WolfFur_LOD2", &UpgradePlayerStat::WolfFur_LOD2, &PlayerSkins::WolfFur_LOD2},
    {"WolfWiskers", &UpgradePlayerStat::WolfWiskers, &PlayerSkins::WolfWiskers},
};

}  // namespace

void UpgradePlayerStat::Start() {
    UpgradeValue = Prefs::GetInt(keys::EquipedItem);
    // With 3 skins, 0 to 2 pass; 3 or -1 is logged and no renderer is touched. An empty list
    // refuses every index.
    if (UpgradeValue < 0 || static_cast<std::size_t>(UpgradeValue) >= playerSkins.size()) {
        world().log().Error(DebugName() + ": no skin for the equipped item " + std::to_string(UpgradeValue) +
                            " (playerSkins has " + std::to_string(playerSkins.size()) +
                            "): the character keeps its own look; give playerSkins one entry per item");
        return;
    }
    const PlayerSkins& skin = playerSkins[static_cast<std::size_t>(UpgradeValue)];
    // An empty slot costs that part only.
    for (const Slot& slot : kSlots) {
        // The member pointers resolve against two objects: the renderer comes from this component,
        // the material from the chosen skin.
        Renderer* renderer = (this->*slot.renderer).get();
        Material* material = (skin.*slot.material).get();
        if (renderer == nullptr || material == nullptr) {
            world().log().Error(DebugName() + ": " + (renderer == nullptr ? "the renderer " : "the material ") +
                                slot.name + (renderer == nullptr ? "" : " of skin " + std::to_string(UpgradeValue)) +
                                " is empty: that part keeps its look");
            continue;
        }
        renderer->SetSharedMaterial(material);
    }
}

}  // namespace ff::game
