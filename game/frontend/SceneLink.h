#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace ff::game {

// Lets a menu button open a screen outside the player's main path (the swipe gun store, the
// level selection) by name, at once. An unknown name is logged and the menu stays.
class SceneLink : public Behaviour {
    FF_CLASS(SceneLink, Behaviour)
public:
    void Load(std::string SceneName);
};

}  // namespace ff::game
