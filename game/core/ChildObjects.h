#pragma once

#include <vector>

#include "engine/core/Engine.h"

// Lists of scene objects that screens page through: rebuilt from a parent's children, one
// shown at a time.
namespace ff::game {

// The children of `parent`, in child order.
[[nodiscard]] std::vector<Ref<GameObject>> ChildrenOf(const GameObject& parent);

// Hides every entry (empty ones are skipped: there is nothing to hide).
void HideAll(const std::vector<Ref<GameObject>>& list);

// Hides every entry, then shows entry `index`; an index outside the list, or an empty entry
// there, throws (`listName` names it in the log).
void ShowOnly(std::vector<Ref<GameObject>>& list, int index, const char* listName);

}  // namespace ff::game
