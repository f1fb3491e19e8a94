/*
 * Answers whether a widget may react to the pointer and where it sits on screen, working out both
 * afresh on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ff {

FF_REGISTER(Selectable) {
    t.FF_FIELD(interactable);
}

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && !destroying() &&
           CanvasGroup::StateOf(gameObject()).interactable;
}

Rect Selectable::screenRect() const {
    return RectTransform::FrameOf(gameObject()).ToScreen();
}

}  // namespace ff
