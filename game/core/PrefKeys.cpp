/*
 * Builds numbered preference keys through one helper that throws on a negative number before a key
 * is returned; Levels(2, 13) gives "levels_2_13".
 */
#include "game/core/PrefKeys.h"

#include <stdexcept>

namespace ff::game::keys {

namespace {

std::string Decimal(int number, const char* family, const char* what) {
    if (number < 0) {
        throw std::out_of_range(std::string("preference key \"") + family + "\": " + what + " " +
                                std::to_string(number) + " is negative (key numbers start at 0)");
    }
    return std::to_string(number);
}

}  // namespace

std::string Levels(int levelSet, int levelIndex) {
    // In a single expression the two Decimal calls could run in either order, leaving it open
    // which of two negative numbers is reported.
    const std::string set = Decimal(levelSet, "levels_", "level set");  // first: the one reported
    return "levels_" + set + "_" + Decimal(levelIndex, "levels_", "level index");
}

std::string BuyItem(int index) {
    return "BuyItem_" + Decimal(index, "BuyItem_", "item index");
}

std::string BuySaber(int index) {
    return "BuySaber_" + Decimal(index, "BuySaber_", "saber index");
}

std::string ItemIndex(int index) {
    // The key has no prefix, so item 7 gives "7"; the family text here only labels the error.
    return Decimal(index, "<item index>", "item index");
}

}  // namespace ff::game::keys
