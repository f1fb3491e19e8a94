#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// The sound cues other screens send to SoundsManager::Play_Sound.
enum class SoundsLocation {
    MainMenu = 0,
    GamePlayMusic,
    Pause,
    LevelComplete,
    LevelFail,
    pickup,
    ButtonSound,
    PlayBtnSoun,
    N_P_BtnSoun,
    Resume
};

}  // namespace ff::game

namespace ff {
FF_ENUM(game::SoundsLocation, {"MainMenu", 0}, {"GamePlayMusic", 1}, {"Pause", 2}, {"LevelComplete", 3},
        {"LevelFail", 4}, {"pickup", 5}, {"ButtonSound", 6}, {"PlayBtnSoun", 7}, {"N_P_BtnSoun", 8},
        {"Resume", 9})
}  // namespace ff
