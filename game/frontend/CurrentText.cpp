/*
 * Gathers the container's children at start, then shows the chosen one or hides them all.
 */
#include "game/frontend/CurrentText.h"

#include "game/core/ChildObjects.h"

namespace ff::game {

FF_REGISTER(CurrentText) {
    t.FF_FIELD(ShowText).FF_FIELD(TextContainer).FF_FIELD(TextList).FF_FIELD(TextNumToShow);
}

void CurrentText::Start() {
    TextList = ChildrenOf(*TextContainer);
    // Fully qualified because the member ShowText hides the enum's name.
    if (ShowText == ::ff::game::ShowText::Show) {
        ShowOnly(TextList, TextNumToShow, "TextList");
    } else {
        HideAll(TextList);
    }
}

}  // namespace ff::game
