#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// The mode screen: a pick highlights its button and opens that mode's store at once; back
// (also the held back key) and play move one scene down or up the build order.
class ModeSelection : public Behaviour {
    FF_CLASS(ModeSelection, Behaviour)
public:
    Ref<GameObject> PlayBtn;  // not read
    // By mode number: 0 gun, 1 saber. Child 0 of each is its highlight.
    std::vector<Ref<GameObject>> ModeBtns;

    void Update() override;

    void SelectMode(int SelectNum);
    void OnPlayBtn();
    void OnBackBtn();

private:
    void OnBtnClick();
};

}  // namespace ff::game
