/*
 * Keeps the coin balance in the preferences and pairs each payment with the ownership keys it
 * buys.
 */
#include "game/store/StoreWallet.h"

#include "engine/core/Engine.h"
#include "game/core/PrefKeys.h"

namespace ff::game::wallet {

int Balance() {
    return Prefs::GetInt(keys::Cash);
}

bool CanAfford(int balance, int price) {
    return price >= 0 && balance >= price;
}

// Gives nullopt, with nothing written, when the price is negative or above the balance. With 500
// coins and a price of 200 it stores and returns 300, and sets each key to 1.
std::optional<int> Purchase(int price, std::initializer_list<std::string_view> ownedKeys) {
    Preferences& prefs = World::Current().prefs();
    const int balance = prefs.GetInt(keys::Cash);
    if (!CanAfford(balance, price)) return std::nullopt;
    // balance >= price >= 0, so the difference lies in 0..balance.
    const int left = balance - price;
    Preferences::Batch purchase(prefs);
    prefs.SetInt(keys::Cash, left);
    for (std::string_view key : ownedKeys)
        prefs.SetInt(key, 1);
    return left;
}

std::string SpentLabel(int balance) {
    return "$ " + std::to_string(balance);
}

}  // namespace ff::game::wallet
