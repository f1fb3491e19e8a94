#include "game/core/PrefKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace ff::game {
namespace {

// Saves outlive builds and other screens read the same keys: the built families and the two
// near names are spelled here once more, by hand.
TEST(PrefKeysTest, KeysAreSpelledExactly) {
    const std::pair<std::string, const char*> cases[] = {
        {keys::Levels(0, 0), "levels_0_0"},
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

// A negative number has no key: it is refused with the family and the number named (the frame
// loop logs it), never written with a sign under a key no screen reads.
TEST(PrefKeysTest, NegativeNumbersAreRefused) {
    const std::pair<std::function<std::string()>, const char*> cases[] = {
        {[] { return keys::Levels(-1, -2); }, "\"levels_\": level set -1 is negative"},
        {[] { return keys::Levels(0, -3); }, "\"levels_\": level index -3 is negative"},
        {[] { return keys::BuyItem(std::numeric_limits<int>::min()); },
         "\"BuyItem_\": item index -2147483648 is negative"},
        {[] { return keys::BuySaber(-1); }, "\"BuySaber_\": saber index -1 is negative"},
        {[] { return keys::ItemIndex(-2); }, "item index -2 is negative"},
    };
    for (const auto& [build, said] : cases) {
        SCOPED_TRACE(said);
        try {
            const std::string key = build();
            ADD_FAILURE() << "built '" << key << "'";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace ff::game
