#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "game/frontend/ShowText.h"

namespace ff::game {

// Shows one chosen text of a set, or none.
class CurrentText : public Behaviour {
    FF_CLASS(CurrentText, Behaviour)
public:
    ::ff::game::ShowText ShowText = ::ff::game::ShowText::Show;
    Ref<GameObject> TextContainer;
    std::vector<Ref<GameObject>> TextList;  // the container's children, in child order
    int TextNumToShow = 0;

    void Start() override;
};

}  // namespace ff::game
