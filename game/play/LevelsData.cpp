#include "game/play/LevelsData.h"

namespace ff::game {

FF_REGISTER(LevelsData) {
    t.Field("IfLevelConsistTime", &LevelsData::IfLevelConsistTime)
        .Field("LevelsTime", &LevelsData::LevelsTime)
        .Field("Levels", &LevelsData::Levels)
        .Field("LevelsPosition", &LevelsData::LevelsPosition)
        .Field("ClimateNum", &LevelsData::ClimateNum);
}

}  // namespace ff::game
