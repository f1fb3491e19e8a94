#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// What the stores do to the objects their scene fields name. A field the scene left empty is
// logged, naming the store and the field, and that one step is skipped: the rest of the
// screen keeps working.
namespace ff::game::store {

void SetActive(const Behaviour& store, const Ref<GameObject>& object, const char* field, bool active);
void SetText(const Behaviour& store, const Ref<Text>& text, const char* field, const std::string& value);
// The Button on the object, made pressable or not.
void SetInteractable(const Behaviour& store, const Ref<GameObject>& object, const char* field, bool on);
// Logs an empty field the store cannot do its step without.
void Missing(const Behaviour& store, const char* field);

}  // namespace ff::game::store
