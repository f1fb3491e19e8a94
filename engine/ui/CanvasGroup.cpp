/*
 * Folds the canvas groups from the top of the hierarchy down to an object into one State. StateOf
 * recurses to the topmost parent first, then each level passes its result through Below, which
 * chains Apply over that object's groups.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ff {

FF_REGISTER(CanvasGroup) {
    t.FF_FIELD(alpha).FF_FIELD(interactable).FF_FIELD(blocksRaycasts).FF_FIELD(ignoreParentGroups);
}

namespace {
float Clamped(float a) {
    return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

CanvasGroup::State CanvasGroup::Apply(const State& above) const {
    if (!enabled()) return above;
    // A fresh State drops whatever was gathered above, locks included: 0.5 above and 0.5 here
    // gives 0.5, not 0.25.
    State s = ignoreParentGroups ? State{} : above;
    s.alpha *= Clamped(alpha);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return s;
}

CanvasGroup::State CanvasGroup::Below(const State& parent, const GameObject& object) {
    State s = parent;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>())
        s = g->Apply(s);
    return s;
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
    Transform* parent = object.transform().parent();
    State above = parent != nullptr ? StateOf(parent->gameObject()) : State{};
    return Below(above, object);
}

}  // namespace ff
