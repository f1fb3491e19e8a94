#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Starts a play scene as the guided demo until the demo is done, then as the real game.
class StartOfTheGame : public Behaviour {
    FF_CLASS(StartOfTheGame, Behaviour)
public:
    Ref<GameObject> ActualGame;
    Ref<GameObject> DemoGame;

    void Start() override;
};

}  // namespace ff::game
