#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "game/core/PrefKeys.h"
#include "game/store/StoreWallet.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// A purchase pays when the balance covers the price, leaves the difference and writes every
// ownership key, saved at once; one that does not pay writes nothing. Nothing wraps at the ends of the range,
// and a negative price never pays (it would add coins).
TEST(StoreWalletTest, APurchaseSpendsExactlyWhatItCostsAndNeverWraps) {
    const struct {
        int balance, price;
        std::optional<int> left;
    } cases[] = {
        {750, 750, 0},
        {1000, 750, 250},
        {749, 750, std::nullopt},
        {0, 0, 0},
        {INT_MAX, INT_MAX, 0},
        {INT_MAX, 0, INT_MAX},
        {INT_MAX - 1, INT_MAX, std::nullopt},
        {INT_MIN, 0, std::nullopt},  // a save gone below zero buys nothing, not even for free
        {-5, -10, std::nullopt},
        {INT_MAX, -1, std::nullopt},
        {0, INT_MIN, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " for " + std::to_string(c.price));
        HeadlessWorld w;
        Preferences& prefs = w.world().prefs();
        prefs.SetInt(keys::Cash, c.balance);
        prefs.Commit();
        EXPECT_EQ(wallet::CanAfford(c.balance, c.price), c.left.has_value());
        EXPECT_EQ(wallet::Purchase(c.price, {keys::BuyItem(3), keys::ItemIndex(3)}), c.left);
        EXPECT_EQ(prefs.GetInt(keys::Cash), c.left.value_or(c.balance));
        EXPECT_EQ(prefs.GetInt(keys::BuyItem(3)), c.left ? 1 : 0);
        EXPECT_EQ(prefs.GetInt("3"), c.left ? 1 : 0);
        EXPECT_EQ(prefs.pendingWrites(), 0u);  // a purchase is saved at once, not at the frame's end
    }
    EXPECT_EQ(wallet::SpentLabel(0), "$ 0");
    EXPECT_EQ(wallet::SpentLabel(INT_MAX), "$ 2147483647");
}

}  // namespace
}  // namespace ff::game
