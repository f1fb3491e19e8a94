#pragma once

#include "engine/core/Behaviour.h"

namespace ff {

class GameObject;

// Fades, locks or lets clicks through a whole branch of the interface at once. Alphas
// multiply down the hierarchy; a group that is not interactable locks every widget below it;
// one that does not block raycasts lets the pointer reach what is behind its branch.
class CanvasGroup : public Behaviour {
    FF_CLASS(CanvasGroup, Behaviour)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts afresh: the groups above this one have no effect on its branch.
    bool ignoreParentGroups = false;

    // The combined effect of the enabled groups on an object and above it.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    [[nodiscard]] static State StateOf(const GameObject& object);
    // The state below `object` given the state of its parent (for walks from the top).
    [[nodiscard]] static State Below(const State& parent, const GameObject& object);
    // One group's effect on the state it is given (none when it is disabled).
    [[nodiscard]] State Apply(const State& above) const;
};

}  // namespace ff
