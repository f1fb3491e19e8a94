/*
 * Supplies the saber-specific keys, level index and button handlers to the shared SelectionStore,
 * which does the buying, display and scene change. Start must claim the instance and open the
 * store before presses arrive; SelectWeapon then moves arrayIndex, which the base's methods all
 * work from.
 */
#include "game/store/SaberLightSelection.h"

namespace ff::game {

namespace {

constexpr int kFreeSabers = 3;

}  // namespace

FF_REGISTER(SaberLightSelection) {
    ReflectStore(t);
    t.FF_OP(SelectWeapon).FF_OP(Select);
}

void SaberLightSelection::Start() {
    instance.Claim(*this);
    // Marks sabers 0 to 2 as owned on each opening.
    Open(kFreeSabers);
}

void SaberLightSelection::Update() {
    BackKeyAndBars();
}

void SaberLightSelection::SelectWeapon(int WeaponIndex) {
    // A button bound to a saber the store has no record of would leave nothing to show.
    if (WeaponIndex < 0 || static_cast<std::size_t>(WeaponIndex) >= ModelSpecs.size()) {
        world().log().Error(DebugName() + ": a saber button chose saber " + std::to_string(WeaponIndex) +
                            " of " + std::to_string(ModelSpecs.size()) +
                            " in ModelSpecs: bind each button to its saber's index");
        return;
    }
    arrayIndex = WeaponIndex;
    ShowItem();
    Cue(SoundsLocation::N_P_BtnSoun);
}

void SaberLightSelection::Select() {
    // A saber that is not owned leaves the equipped one unchanged, though the level still starts.
    if (Owned(arrayIndex)) Prefs::SetInt(keys::EquipedSaberItem, arrayIndex);
    Next_Scene();
    Cue(SoundsLocation::PlayBtnSoun);
}

std::string SaberLightSelection::OwnedKey(int index) const {
    return keys::BuySaber(index);
}

int SaberLightSelection::PlaySceneIndex() const {
    return scenes::kSaberPlayIndex;
}

std::string_view SaberLightSelection::EquipKey() const {
    return keys::EquipedSaberItem;
}

}  // namespace ff::game
