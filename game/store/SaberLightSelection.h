#pragma once

#include <string>

#include "game/store/SelectionStore.h"
#include "game/store/UseLoading.h"

namespace ff::game {

// The saber store of saber mode: a button per saber picks the one on show, and select equips
// it ("EquipedSaberItem", which the saber level reads) and starts the level.
class SaberLightSelection : public SelectionStore<UseLoading, SaberCharacteristics> {
    FF_CLASS(SaberLightSelection, Behaviour)
public:
    // The store on screen; the ad hub routes a rewarded result to it.
    static inline Singleton<SaberLightSelection, kAlwaysOverwrite> instance{"SaberLightSelection::instance"};

    void SelectWeapon(int WeaponIndex);
    void Select();

    void Start() override;
    void Update() override;

protected:
    [[nodiscard]] std::string OwnedKey(int index) const override;
    [[nodiscard]] int PlaySceneIndex() const override;
    [[nodiscard]] std::string_view EquipKey() const override;
};

}  // namespace ff::game
