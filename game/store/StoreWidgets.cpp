/*
 * Applies one change to an object a store's scene field names: its active state, its text or its
 * button. A reference is tested before use, and an empty one ends in a log entry instead of a call
 * through null, so callers need no checks of their own.
 */
#include "game/store/StoreWidgets.h"

namespace ff::game::store {

void Missing(const Behaviour& store, const char* field) {
    store.world().log().Error(store.DebugName() + ": the field '" + field +
                              "' is empty: point it at its object in the scene");
}

void SetActive(const Behaviour& store, const Ref<GameObject>& object, const char* field, bool active) {
    if (object) {
        object->SetActive(active);
    } else {
        Missing(store, field);
    }
}

void SetText(const Behaviour& store, const Ref<Text>& text, const char* field, const std::string& value) {
    if (text) {
        text->text = value;
    } else {
        Missing(store, field);
    }
}

void SetInteractable(const Behaviour& store, const Ref<GameObject>& object, const char* field, bool on) {
    // Null here means either an empty field or an object without a Button; the branches below tell
    // the two apart for the log.
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (button != nullptr) {
        button->interactable = on;
    } else if (object) {
        store.world().log().Error(store.DebugName() + ": '" + object->path() + "' (the field '" + field +
                                  "') has no Button: add one");
    } else {
        Missing(store, field);
    }
}

}  // namespace ff::game::store
