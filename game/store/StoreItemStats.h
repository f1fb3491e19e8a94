#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// What the character and the saber stores know of one item on sale. Each store has its own
// record class of these fields (SelectedModelCharacteristics, SaberCharacteristics).
struct StoreItemStats {
    // The three bars, 0 to 100.
    float Speed = 0;
    float Attack = 0;
    float Sense = 0;
    int Price = 0;         // coins
    Vector3 itemPos;       // its place in the store scene (the character store's camera goes there)
    Ref<GameObject> wolf;  // its model; no store reads it

    template <class Record>
    static void ReflectFields(TypeBuilder<Record>& t) {
        using ReflectSelf = StoreItemStats;
        t.FF_FIELD(Speed).FF_FIELD(Attack).FF_FIELD(Sense).FF_FIELD(Price).FF_FIELD(itemPos).FF_FIELD(wolf);
    }
};

// One character of the character store.
struct SelectedModelCharacteristics : StoreItemStats {
    FF_CLASS(SelectedModelCharacteristics, void)
};

// One saber of the saber store.
struct SaberCharacteristics : StoreItemStats {
    FF_CLASS(SaberCharacteristics, void)
};

}  // namespace ff::game
