#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ff {

FF_REGISTER(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
float Clamped(float a) {
    return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

CanvasGroup::State CanvasGroup::Below(const State& parent, const GameObject& object) {
    State s = parent;
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) s = State{};
        s.alpha *= Clamped(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
    Transform* parent = object.transform().parent();
    State above = parent != nullptr ? StateOf(parent->gameObject()) : State{};
    return Below(above, object);
}

}  // namespace ff
