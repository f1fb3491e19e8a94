/*
 * Registers the character and saber records with the fields they inherit from StoreItemStats.
 */
#include "game/store/StoreItemStats.h"

namespace ff::game {

FF_REGISTER(SelectedModelCharacteristics) {
    StoreItemStats::ReflectFields(t);
}

FF_REGISTER(SaberCharacteristics) {
    StoreItemStats::ReflectFields(t);
}

}  // namespace ff::game
