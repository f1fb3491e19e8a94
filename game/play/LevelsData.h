#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// One story level of the gun level scene, an element of gameManager's AllLevelsData.
struct LevelsData {
    FF_CLASS(LevelsData, void)
public:
    bool IfLevelConsistTime = false;  // the countdown runs only for levels with a time limit
    float LevelsTime = 0;             // seconds
    Ref<GameObject> Levels;           // replaced at start by the level root's child of this index
    Ref<GameObject> LevelsPosition;
    int ClimateNum = 0;
};

}  // namespace ff::game
