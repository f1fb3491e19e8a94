#include "game/core/PrefKeys.h"

namespace ff::game::keys {

std::string Levels(int levelSet, int levelIndex) {
    return "levels_" + std::to_string(levelSet) + "_" + std::to_string(levelIndex);
}

std::string BuyItem(int index) {
    return "BuyItem_" + std::to_string(index);
}

std::string BuySaber(int index) {
    return "BuySaber_" + std::to_string(index);
}

std::string ItemIndex(int index) {
    return std::to_string(index);
}

}  // namespace ff::game::keys
