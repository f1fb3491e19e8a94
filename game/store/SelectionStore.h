#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardScreens.h"
#include "game/audio/SoundsManager.h"
#include "game/core/Loading.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/store/StoreItemStats.h"
#include "game/store/StoreWallet.h"
#include "game/store/StoreWidgets.h"

namespace ff::game {

// What the character store (WolfSelection) and the saber store (SaberLightSelection) share:
// their fields, in the order their scenes know them; the balance; buying through the
// confirmation and not-enough-coins panels; the rewarded-video offer that gives the item on
// show for free; the bars that glide to the item on show; and the ways out. `LeaveBy` is the
// store's yes / no enum, `Specs` its record of one item.
template <class LeaveBy, class Specs>
class SelectionStore : public Behaviour {
public:
    LeaveBy UseLoading = LeaveBy::yes;
    int RewardedCoins = 0;
    Ref<Text> totalCashText;
    Ref<Text> PriceText;
    Ref<Text> NameText;
    Ref<GameObject> buyButton;     // shown for an item not owned
    Ref<GameObject> selectButton;  // shown for an owned item
    Ref<GameObject> NECMessage;    // not enough coins
    Ref<GameObject> ConfirmBuy;
    // The rewarded-video offer's panels.
    Ref<GameObject> VideoAdNotAvailable;
    Ref<GameObject> CheckInternet;
    Ref<GameObject> PermissionForAd;
    Ref<GameObject> youAreRewarded;
    Ref<GameObject> nextButton;
    Ref<GameObject> previousButton;
    Ref<GameObject> hud;  // the main widgets, hidden while a purchase panel is open
    Ref<Camera> StoreCamera;
    Vector3 cameraOffset{0, 1, 0};
    int arrayIndex = 0;  // the item on show; the scene's value is the first one shown
    int Items = 0;
    std::vector<Ref<Image>> specsSlider;  // filled bars: speed, attack, sense
    Ref<Button> Play;
    Ref<GameObject> PlayerCharacter;
    std::vector<Specs> ModelSpecs;

    void Buy() {
        const int price = Shown().Price;
        if (price < 0) {
            world().log().Error(DebugName() + ": item " + std::to_string(arrayIndex) + " has the price " +
                                std::to_string(price) + ": give it 0 coins or more");
            return;
        }
        if (wallet::Balance() >= price) store::SetActive(*this, ConfirmBuy, "ConfirmBuy", true);
        if (wallet::Balance() < price) store::SetActive(*this, NECMessage, "NECMessage", true);
        Cue(SoundsLocation::ButtonSound);
        store::SetActive(*this, hud, "hud", false);
    }

    void Yes() {
        const int price = Shown().Price;
        store::SetText(*this, PriceText, "PriceText", std::to_string(price));
        const std::string owned = OwnedKey(arrayIndex);
        const std::string index = keys::ItemIndex(arrayIndex);
        // Only a Buy that found enough coins opens this panel; should the balance not pay any
        // more, the purchase is refused as Buy refuses it.
        const std::optional<int> left = wallet::Purchase(price, {owned, index});
        if (!left) {
            store::SetActive(*this, ConfirmBuy, "ConfirmBuy", false);
            store::SetActive(*this, NECMessage, "NECMessage", true);
            Cue(SoundsLocation::ButtonSound);
            return;
        }
        store::SetText(*this, totalCashText, "totalCashText", wallet::SpentLabel(*left));
        store::SetActive(*this, buyButton, "buyButton", false);
        store::SetActive(*this, selectButton, "selectButton", true);
        store::SetActive(*this, ConfirmBuy, "ConfirmBuy", false);
        store::SetActive(*this, hud, "hud", true);
        Cue(SoundsLocation::ButtonSound);
    }

    void No() {
        store::SetActive(*this, hud, "hud", true);
        store::SetActive(*this, ConfirmBuy, "ConfirmBuy", false);
        Cue(SoundsLocation::ButtonSound);
    }

    void OKButton() {
        store::SetActive(*this, NECMessage, "NECMessage", false);
        store::SetActive(*this, hud, "hud", true);
        Cue(SoundsLocation::ButtonSound);
    }

    // ---- the rewarded-video offer: the item on show, owned and equipped, for a video ----

    void WatchVideo() {
        if (const char* line = OfferLog()) Debug::Log(line);
        store::SetActive(*this, PermissionForAd, "PermissionForAd", true);
        Cue(SoundsLocation::ButtonSound);
    }

    void WatchVideo_yes() {
        // The store may be gone when the hub answers: the callbacks then find nothing.
        Ref<SelectionStore> self(this);
        const bool asked = RequestRewardedVideo(
            [self] {
                if (self) self->RewardSuccessfull();
            },
            [self] {
                if (self) self->RewardFailed();
            },
            [self] {
                if (self) self->RewardNotAvailable();
            });
        if (!asked) {
            store::SetActive(*this, CheckInternet, "CheckInternet", true);
            store::SetActive(*this, PermissionForAd, "PermissionForAd", false);
        }
        Cue(SoundsLocation::ButtonSound);
    }

    void WatchVideo_No() {
        store::SetActive(*this, PermissionForAd, "PermissionForAd", false);
        store::SetActive(*this, CheckInternet, "CheckInternet", false);
        Cue(SoundsLocation::ButtonSound);
    }

    void RewardSuccessfull() {
        store::SetActive(*this, PermissionForAd, "PermissionForAd", false);
        AdReward();
        Cue(SoundsLocation::ButtonSound);
    }

    // The video could not be shown: the no-connection notice over the open offer.
    void RewardFailed() {
        Cue(SoundsLocation::ButtonSound);
        store::SetActive(*this, CheckInternet, "CheckInternet", true);
    }

    // Neither network had a video: the notice that says so, over the open offer.
    void RewardNotAvailable() {
        Cue(SoundsLocation::ButtonSound);
        store::SetActive(*this, VideoAdNotAvailable, "VideoAdNotAvailable", true);
    }

    void Ok_CheckInternet() {
        Cue(SoundsLocation::ButtonSound);
        store::SetActive(*this, CheckInternet, "CheckInternet", false);
    }

    void Ok_VideoAdNotAvailable() {
        Cue(SoundsLocation::ButtonSound);
        store::SetActive(*this, VideoAdNotAvailable, "VideoAdNotAvailable", false);
        store::SetActive(*this, PermissionForAd, "PermissionForAd", false);
    }

    void Ok_RewardGiven() {
        store::SetActive(*this, youAreRewarded, "youAreRewarded", false);
        store::SetActive(*this, VideoAdNotAvailable, "VideoAdNotAvailable", false);
        store::SetActive(*this, PermissionForAd, "PermissionForAd", false);
        Prefs::SetInt(EquipKey(), arrayIndex);
    }

    void Back_Scene() {
        Cue(SoundsLocation::ButtonSound);
        Scenes::LoadScene(std::string(scenes::kModeSelection));
    }

    void Next_Scene() {
        const int scene = PlaySceneIndex();
        if (UseLoading == LeaveBy::no) {
            Scenes::LoadScene(scene);
        } else if (Loading::instance) {
            Loading::instance->LoadingScreen(scene, kLoadSeconds);
        } else {
            // Better the level without its loading panel than a player left on this screen.
            world().log().Error(DebugName() + ": no loading screen in the scene (a Loading behaviour): " +
                                "going on to the level without one");
            Scenes::LoadScene(scene);
        }
    }

protected:
    static constexpr float kLoadSeconds = 5;
    static constexpr std::size_t kBars = 3;

    // The key that says item `index` is owned.
    [[nodiscard]] virtual std::string OwnedKey(int index) const = 0;
    // The build index of the level the store leads to.
    [[nodiscard]] virtual int PlaySceneIndex() const = 0;
    // The key of the equipped item's index.
    [[nodiscard]] virtual std::string_view EquipKey() const = 0;
    // Logged when the offer opens; nullptr: nothing.
    [[nodiscard]] virtual const char* OfferLog() const { return nullptr; }

    // The opening both stores share: the balance as a bare number, the world at full speed,
    // the first `freeItems` items owned, the play button away, and the buttons of the item on
    // show when it is owned (otherwise the scene's own).
    void Open(int freeItems) {
        store::SetText(*this, totalCashText, "totalCashText", std::to_string(wallet::Balance()));
        Time::SetTimeScale(1);
        for (int i = 0; i < freeItems; ++i)
            Prefs::SetInt(OwnedKey(i), 1);
        if (Play) {
            Play->gameObject().SetActive(false);
        } else {
            store::Missing(*this, "Play");
        }
        if (Owned(arrayIndex)) ShowOwnership(true);
        const auto bars = static_cast<std::size_t>(
            std::count_if(specsSlider.begin(), specsSlider.end(), [](const Ref<Image>& bar) { return bool(bar); }));
        if (bars != kBars || specsSlider.size() != kBars) {
            world().log().Error(DebugName() + ": specsSlider names " + std::to_string(bars) +
                                " bars: give it the speed, attack and sense bars, in that order");
        }
    }

    // The record of the item on show; throws, naming the array, when there is none.
    const Specs& Shown() { return At(ModelSpecs, arrayIndex, "ModelSpecs"); }
    [[nodiscard]] bool Owned(int index) const { return Prefs::GetInt(OwnedKey(index)) == 1; }

    // The price and the buy or select button of the item on show.
    void ShowItem() {
        store::SetText(*this, PriceText, "PriceText", std::to_string(Shown().Price));
        ShowOwnership(Owned(arrayIndex));
    }

    // Each frame: the back key, held, leaves; the bars close the frame's share of the way to
    // the values of the item on show.
    void BackKeyAndBars() {
        if (Input::GetKey(KeyCode::Escape)) Back_Scene();
        const Specs& item = Shown();
        const float targets[] = {item.Speed, item.Attack, item.Sense};
        const float step = Time::deltaTime();
        // A bar the scene left out was said when the store opened.
        for (std::size_t i = 0; i < std::min<std::size_t>(kBars, specsSlider.size()); ++i) {
            if (Image* bar = specsSlider[i].get())
                bar->fillAmount = math::Lerp(bar->fillAmount, targets[i] / 100, step);
        }
    }

    void Cue(SoundsLocation cue) {
        if (SoundsManager::instance) SoundsManager::instance->Play_Sound(cue);
    }

    // The fields and operations both stores register, in this order.
    template <class Store>
    static void ReflectStore(TypeBuilder<Store>& t) {
        using ReflectSelf = SelectionStore;
        t.FF_FIELD(UseLoading)
            .FF_FIELD(RewardedCoins)
            .FF_FIELD(totalCashText)
            .FF_FIELD(PriceText)
            .FF_FIELD(NameText)
            .FF_FIELD(buyButton)
            .FF_FIELD(selectButton)
            .FF_FIELD(NECMessage)
            .FF_FIELD(ConfirmBuy)
            .FF_FIELD(VideoAdNotAvailable)
            .FF_FIELD(CheckInternet)
            .FF_FIELD(PermissionForAd)
            .FF_FIELD(youAreRewarded)
            .FF_FIELD(nextButton)
            .FF_FIELD(previousButton)
            .FF_FIELD(hud)
            .FF_FIELD(StoreCamera)
            .FF_FIELD(cameraOffset)
            .FF_FIELD(arrayIndex)
            .FF_FIELD(Items)
            .FF_FIELD(specsSlider)
            .FF_FIELD(Play)
            .FF_FIELD(PlayerCharacter)
            .FF_FIELD(ModelSpecs)
            .FF_OP(Buy)
            .FF_OP(OKButton)
            .FF_OP(Yes)
            .FF_OP(No)
            .FF_OP(Back_Scene)
            .FF_OP(Next_Scene)
            .FF_OP(WatchVideo)
            .FF_OP(WatchVideo_yes)
            .FF_OP(WatchVideo_No)
            .FF_OP(RewardSuccessfull)
            .FF_OP(RewardFailed)
            .FF_OP(RewardNotAvailable)
            .FF_OP(Ok_CheckInternet)
            .FF_OP(Ok_VideoAdNotAvailable)
            .FF_OP(Ok_RewardGiven);
    }

private:
    // The reward: the item on show owned and equipped, its select button in place of buy, and
    // the notice that says so, which stays until its OK.
    void AdReward() {
        Prefs::SetInt(OwnedKey(arrayIndex), 1);
        store::SetActive(*this, selectButton, "selectButton", true);
        store::SetActive(*this, buyButton, "buyButton", false);
        Prefs::SetInt(EquipKey(), arrayIndex);
        store::SetActive(*this, youAreRewarded, "youAreRewarded", true);
    }

    void ShowOwnership(bool owned) {
        store::SetActive(*this, buyButton, "buyButton", !owned);
        store::SetActive(*this, selectButton, "selectButton", owned);
    }
};

}  // namespace ff::game
