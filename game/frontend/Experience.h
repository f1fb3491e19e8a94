#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// A small consent panel that shows itself once on a device: showing it is what is saved, not
// the answer.
class Experience : public Behaviour {
    FF_CLASS(Experience, Behaviour)
public:
    // Shown during this run of the app (a later copy stays hidden).
    static inline bool IsOnce = false;
    Ref<GameObject> panel;
    std::string PrivacyPolicyUrl;  // the consent's own policy page, not the menu's

    void Start() override;
    void Validate(std::vector<std::string>& problems) const override;

    void experience();
    void I_Agree();
    void LearnHow();
    void Not_Agree();
};

}  // namespace ff::game
