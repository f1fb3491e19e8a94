#include "game/core/PrefKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace ff::game {
namespace {

// Saves outlive builds and other screens read the same keys: the built families and the two
// near names are spelled here once more, by hand.
TEST(PrefKeysTest, KeysAreSpelledExactly) {
    const std::pair<std::string, const char*> cases[] = {
        {keys::Levels(0, 3), "levels_0_3"},
        {keys::Levels(2, 10), "levels_2_10"},
        {keys::BuyItem(2), "BuyItem_2"},
        {keys::BuySaber(1), "BuySaber_1"},
        {keys::ItemIndex(2), "2"},
        {std::string(keys::EquipedItem), "EquipedItem"},
        {std::string(keys::EquipeItem), "EquipeItem"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(key, text);
}

}  // namespace
}  // namespace ff::game
