/*
 * Collects a parent's direct children into a list and switches list entries on or off. ShowOnly
 * hides first and looks the index up afterwards, so a bad index throws with the whole list already
 * hidden.
 */
#include "game/core/ChildObjects.h"

namespace ff::game {

std::vector<Ref<GameObject>> ChildrenOf(const GameObject& parent) {
    const Transform& t = parent.transform();
    std::vector<Ref<GameObject>> children;
    children.reserve(static_cast<std::size_t>(t.childCount()));
    for (int i = 0; i < t.childCount(); ++i)
        children.emplace_back(&t.GetChild(i)->gameObject());
    return children;
}

void HideAll(const std::vector<Ref<GameObject>>& list) {
    for (const Ref<GameObject>& entry : list) {
        if (entry) entry->SetActive(false);
    }
}

void ShowOnly(std::vector<Ref<GameObject>>& list, int index, const char* listName) {
    HideAll(list);
    At(list, index, listName)->SetActive(true);
}

}  // namespace ff::game
