#pragma once

#include <string>

#include "game/store/SelectionStore.h"
#include "game/store/SetLoading.h"

namespace ff::game {

// The character store in front of gun mode: each character stands at its place, the store
// camera glides to the one on show, and select equips it ("EquipedItem", which the gun level
// reads) and starts the level. Ownership keys are shared with the swipe gun store.
class WolfSelection : public SelectionStore<SetLoading, SelectedModelCharacteristics> {
    FF_CLASS(WolfSelection, Behaviour)
public:
    // The store on screen.
    static inline Singleton<WolfSelection, kAlwaysOverwrite> instance{"WolfSelection::instance"};

    void Next();
    void Previous();
    void Select();

    void Start() override;
    void Update() override;

protected:
    [[nodiscard]] std::string OwnedKey(int index) const override;
    [[nodiscard]] int PlaySceneIndex() const override;
    [[nodiscard]] std::string_view EquipKey() const override;
    [[nodiscard]] const char* OfferLog() const override;

private:
    // The arrows are pressable only where there is somewhere to go.
    void NextPreviousBtns();
    void Step(int by);
    void GlideCamera();
};

}  // namespace ff::game
