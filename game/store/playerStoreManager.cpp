/*
 * Drives the gun store's screen from button presses. BtnController turns an action name into a
 * step: ShowGun changes the gun on show and reads its price, Buy only opens a dialog, and YNButton
 * makes the actual purchase. These steps share arrayIndex, ItemPrice and the confirmation flag, so
 * a gun has to be shown and Buy pressed before Yes can spend coins. Ownership and the equipped gun
 * live in the saved preferences and are read again whenever the buttons are chosen.
 */
#include "game/store/playerStoreManager.h"

#include <charconv>

#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/store/StoreWallet.h"
#include "game/store/StoreWidgets.h"

namespace ff::game {

namespace {

// The price a label holds: plain decimal digits (spaces around them allowed) that fit an int.
std::optional<int> ParsePrice(const std::string& text) {
    // For "  250 " first is 2 and last is 4, so the range parsed is exactly "250".
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // A blank label has no first character; leaving here keeps npos out of the pointer arithmetic
    // below.
    if (first == std::string::npos) return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars would accept a minus sign, and a negative ItemPrice is kept for guns that are not
    // for sale.
    if (*begin < '0' || *begin > '9') return std::nullopt;  // no sign
    int value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Both tests are needed: "3000000000" sets ec because it does not fit an int, while "1,200"
    // parses as 1 and stops at the comma, short of end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Only the value 1 counts as owned, the same value Start writes for gun 0.
bool Owned(int gun) {
    return Prefs::GetInt(keys::BuyItem(gun)) == 1;
}

}  // namespace

FF_REGISTER(playerStoreManager) {
    t.FF_FIELD(itemSwipe)
        .FF_FIELD(ModelSwipe)
        .FF_FIELD(VideoButton)
        .FF_FIELD(buy_button)
        .FF_FIELD(select_button)
        .FF_FIELD(selected_button)
        .FF_FIELD(NECMessage)
        .FF_FIELD(ConfirmBuy)
        .FF_FIELD(arrayIndex)
        .FF_FIELD(FirstProperty)
        .FF_FIELD(SecondProperty)
        .FF_FIELD(ThirdProperty)
        .FF_FIELD(FirstValues)
        .FF_FIELD(SecondValues)
        .FF_FIELD(ThirdValues)
        .FF_FIELD(ItemPrices)
        .FF_FIELD(ItemPricesImages)
        .FF_FIELD(next_button)
        .FF_FIELD(prev_button)
        .FF_FIELD(totalCashText)
        .FF_FIELD(ItemPrice)
        .FF_FIELD(confirmation)
        .FF_FIELD(BtnClickSound)
        .FF_FIELD(GunSwipeSound)
        .FF_FIELD(isAd)
        .FF_OP(BtnController)
        .FF_OP(OKButton)
        .FF_OP(YNButton)
        .FF_OP(BtnSoundControl)
        .FF_OP(BtnGunSwipeControl);
}

void playerStoreManager::Start() {
    store::SetActive(*this, VideoButton, "VideoButton", false);
    confirmation = false;
    Time::SetTimeScale(1);
    store::SetText(*this, totalCashText, "totalCashText", std::to_string(wallet::Balance()));
    // Gun 0 is free. The key is written before the Owned check below, so a store that opens on gun
    // 0 shows it as owned even on the first visit.
    Prefs::SetInt(keys::BuyItem(0), 1);
    for (int i = 0; i < Guns(); ++i) {
        const bool shown = i == arrayIndex;
        store::SetActive(*this, itemSwipe[static_cast<std::size_t>(i)], "itemSwipe", shown);
        // The card list sets the number of guns; the models, values, prices and price images are
        // looked up by the same index and must keep the same order.
        store::SetActive(*this, At(ModelSwipe, i, "ModelSwipe"), "ModelSwipe", shown);
        if (shown) SetBars(i);
    }
    if (Owned(arrayIndex)) ShowEquipState(arrayIndex);
    ArrowRefresh();
}

void playerStoreManager::SetBars(int k) {
    FirstProperty->SetValue(At(FirstValues, k, "FirstValues"));
    SecondProperty->SetValue(At(SecondValues, k, "SecondValues"));
    ThirdProperty->SetValue(At(ThirdValues, k, "ThirdValues"));
}

// Bought: the buy button goes; equip or the equipped mark, whichever applies.
void playerStoreManager::ShowEquipState(int k) {
    store::SetActive(*this, buy_button, "buy_button", false);
    // One saved index names the equipped gun, so equipping another gun takes the mark off this one
    // without any further write.
    const bool equipped = Prefs::GetInt(keys::EquipeItem) == k;
    store::SetActive(*this, select_button, "select_button", !equipped);
    store::SetActive(*this, selected_button, "selected_button", equipped);
}

// Sets every card and model rather than just the old and new ones, so the result is right whatever
// was on before. arrayIndex changes first because Buy, Equipe and YNButton all act on it later.
void playerStoreManager::ShowGun(int k) {
    arrayIndex = k;
    SetBars(k);
    for (int i = 0; i < Guns(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (i != k) {
            store::SetActive(*this, itemSwipe[at], "itemSwipe", false);
            store::SetActive(*this, At(ModelSwipe, i, "ModelSwipe"), "ModelSwipe", false);
            continue;
        }
        store::SetActive(*this, itemSwipe[at], "itemSwipe", true);
        store::SetActive(*this, At(ModelSwipe, i, "ModelSwipe"), "ModelSwipe", true);
        Text& label = *At(ItemPrices, i, "ItemPrices");
        const bool owned = Owned(k);
        if (!owned) {
            // A label reading "1500" sets ItemPrice to 1500, the amount Buy checks and YNButton
            // charges. The label is therefore data as well as display, and text such as "1500
            // coins" makes the gun unsellable.
            if (const std::optional<int> price = ParsePrice(label.text)) {
                ItemPrice = *price;
            } else {
                // Not for sale rather than sold at the last gun's price.
                ItemPrice = -1;
                world().log().Error(DebugName() + ": the price label of gun " + std::to_string(k) + " ('" +
                                    label.gameObject().path() + "') reads \"" + label.text +
                                    "\", not a whole number of coins: write the price in digits");
            }
        }
        // The price label and its image are shown only while the gun is still to be bought.
        label.SetEnabled(!owned);
        store::SetActive(*this, At(ItemPricesImages, i, "ItemPricesImages"), "ItemPricesImages", !owned);
        if (owned) {
            ShowEquipState(k);
        } else {
            store::SetActive(*this, buy_button, "buy_button", true);
            store::SetActive(*this, select_button, "select_button", false);
            store::SetActive(*this, selected_button, "selected_button", false);
        }
    }
}

// Names are matched exactly, capitals included. An unknown name plays no click and does nothing
// but refresh the arrows.
void playerStoreManager::BtnController(std::string name) {
    if (name == "Next") {
        BtnSoundControl();
        // The ends do not wrap: with 5 guns, Next at index 4 clicks but leaves the gun as it is.
        if (arrayIndex < Guns() - 1) ShowGun(arrayIndex + 1);
    } else if (name == "Previous") {
        BtnSoundControl();
        if (arrayIndex > 0) ShowGun(arrayIndex - 1);
    } else if (name == "Buy") {
        BtnSoundControl();
        Buy();
    } else if (name == "Equipe") {
        BtnSoundControl();
        Equipe();
    } else if (name == "Back") {
        BtnSoundControl();
        Scenes::LoadScene(std::string(scenes::kMainMenuOldName));
    } else if (name == "Proceed") {
        BtnSoundControl();
        Scenes::LoadScene(std::string(scenes::kLevelSelection));
    }
    ArrowRefresh();
}

// Takes no coins. It opens either the confirmation or the not-enough message, and sets the flag
// that YNButton requires.
void playerStoreManager::Buy() {
    // ShowGun stores -1 when the label could not be read, and any balance of 0 or more would pass
    // the comparison below.
    if (ItemPrice < 0) {
        world().log().Error(DebugName() + ": gun " + std::to_string(arrayIndex) + " has no price (" +
                            std::to_string(ItemPrice) + "): it cannot be bought");
        return;
    }
    // An exact match is enough: 500 coins pay for a price of 500, while 499 bring up the message.
    if (wallet::Balance() >= ItemPrice) {
        store::SetActive(*this, ConfirmBuy, "ConfirmBuy", true);
        confirmation = true;
    }
    if (wallet::Balance() < ItemPrice) {
        store::SetActive(*this, NECMessage, "NECMessage", true);
        confirmation = false;
    }
}

void playerStoreManager::Equipe() {
    if (Owned(arrayIndex)) {
        // EquipeItem is the key ShowEquipState compares; CurrentItem receives the same index.
        Prefs::SetInt(keys::EquipeItem, arrayIndex);
        Prefs::SetInt(keys::CurrentItem, arrayIndex);
    }
    store::SetActive(*this, buy_button, "buy_button", false);
    store::SetActive(*this, select_button, "select_button", false);
    store::SetActive(*this, selected_button, "selected_button", true);
}

void playerStoreManager::ArrowRefresh() {
    // With 4 guns the next arrow goes at index 3 and the previous arrow at index 0.
    store::SetActive(*this, next_button, "next_button", arrayIndex + 1 != Guns());
    store::SetActive(*this, prev_button, "prev_button", arrayIndex != 0);
}

void playerStoreManager::YNButton(std::string btnName) {
    BtnSoundControl();
    if (btnName == "Yes") {
        // Without a confirmation from Buy, Yes only closes the dialog.
        if (confirmation) {
            // Found first: a gun without its label is not sold half-way.
            Text& label = *At(ItemPrices, arrayIndex, "ItemPrices");
            const Ref<GameObject>& decoration = At(ItemPricesImages, arrayIndex, "ItemPricesImages");
            // Purchase takes string views, so the key is held in a local that outlives the call.
            const std::string owned = keys::BuyItem(arrayIndex);
            // Only a Buy that found enough coins sets the confirmation; should the balance not
            // pay any more, the purchase is refused with the same message.
            if (const std::optional<int> left = wallet::Purchase(ItemPrice, {owned})) {
                // Reached only once the coins are taken and the key is saved. The screen is
                // brought up to date here without ShowGun, and the equip button appears because
                // buying does not equip.
                label.SetEnabled(false);
                store::SetActive(*this, decoration, "ItemPricesImages", false);
                store::SetText(*this, totalCashText, "totalCashText", wallet::SpentLabel(*left));
                store::SetActive(*this, buy_button, "buy_button", false);
                store::SetActive(*this, select_button, "select_button", true);
                store::SetActive(*this, selected_button, "selected_button", false);
            } else {
                // Purchase wrote nothing in this case, so the price and the buy button stay as
                // they are.
                store::SetActive(*this, NECMessage, "NECMessage", true);
                confirmation = false;
            }
        }
        store::SetActive(*this, ConfirmBuy, "ConfirmBuy", false);
    } else if (btnName == "No") {
        store::SetActive(*this, ConfirmBuy, "ConfirmBuy", false);
    }
}

void playerStoreManager::OKButton() {
    BtnSoundControl();
    store::SetActive(*this, NECMessage, "NECMessage", false);
}

void playerStoreManager::BtnSoundControl() {
    // Tested before the source, so with sound off an empty BtnClickSound is not logged.
    if (Prefs::GetInt(keys::Sound) != 1) return;
    if (BtnClickSound) {
        BtnClickSound->Play();
    } else {
        store::Missing(*this, "BtnClickSound");
    }
}

void playerStoreManager::BtnGunSwipeControl() {
    // Reads the setting and no more: no swipe sound is played.
    (void)Prefs::GetInt(keys::Sound);
}

}  // namespace ff::game
