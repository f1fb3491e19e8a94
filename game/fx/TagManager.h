#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace ff::game {

// The tag names some behaviours compare with, in one place, published in `instance` before
// its first frame.
class TagManager : public Behaviour {
    FF_CLASS(TagManager, Behaviour)
public:
    static inline Singleton<TagManager, kAlwaysOverwrite> instance{"TagManager::instance"};

    std::string Player = "Player";
    std::string PlayerCollider = "PlayerCollider";
    std::string Park = "Park";
    std::string GameOver = "GameOver";

    void Start() override;
};

}  // namespace ff::game
