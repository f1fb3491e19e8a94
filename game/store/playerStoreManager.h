#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ff::game {

// The swipe gun store: one gun on show at a time, swiped through with the arrows (or a drag,
// StoreSwipe), three stat bars each, bought with coins after a confirmation and
// equipped with a separate press ("EquipeItem"). Ownership keys are shared with the character
// store. Most buttons pass BtnController the name of their action.
class playerStoreManager : public Behaviour {
    FF_CLASS(playerStoreManager, Behaviour)
public:
    std::vector<Ref<GameObject>> itemSwipe;   // one card per gun; the index is the gun's
    std::vector<Ref<GameObject>> ModelSwipe;  // each gun's model
    Ref<GameObject> VideoButton;
    Ref<GameObject> buy_button;
    Ref<GameObject> select_button;    // equip
    Ref<GameObject> selected_button;  // the equipped gun
    Ref<GameObject> NECMessage;       // not enough coins
    Ref<GameObject> ConfirmBuy;
    int arrayIndex = 0;  // the gun on show; the scene's value is the first one shown
    Ref<Slider> FirstProperty;
    Ref<Slider> SecondProperty;
    Ref<Slider> ThirdProperty;
    std::vector<float> FirstValues;
    std::vector<float> SecondValues;
    std::vector<float> ThirdValues;
    std::vector<Ref<Text>> ItemPrices;  // each gun's price label, in plain decimal digits
    std::vector<Ref<GameObject>> ItemPricesImages;
    Ref<GameObject> next_button;
    Ref<GameObject> prev_button;
    Ref<Text> totalCashText;
    int ItemPrice = 0;          // the price of the gun on show
    bool confirmation = false;  // a Buy found enough coins: Yes may complete the purchase
    Ref<AudioSource> BtnClickSound;
    Ref<AudioSource> GunSwipeSound;
    bool isAd = false;

    void BtnController(std::string name);
    void OKButton();
    void YNButton(std::string btnName);
    void BtnSoundControl();
    void BtnGunSwipeControl();

    void Start() override;

private:
    [[nodiscard]] int Guns() const { return static_cast<int>(itemSwipe.size()); }
    void ShowGun(int k);
    void ShowEquipState(int k);
    void SetBars(int k);
    void Buy();
    void Equipe();
    void ArrowRefresh();
};

}  // namespace ff::game
