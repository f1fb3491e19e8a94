/*
 * Registers both item record types through one shared field list, keeping their fields alike.
 */
#include "game/store/StoreItemSpecs.h"

namespace ff::game {

FF_REGISTER(SelectedModelCharacteristics) {
    StoreItemSpecs::ReflectFields(t);
}

FF_REGISTER(SaberCharacteristics) {
    StoreItemSpecs::ReflectFields(t);
}

}  // namespace ff::game
