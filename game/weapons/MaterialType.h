#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

enum class MaterialTypeEnum : int {
    Plaster = 0,
    Metall = 1,
    Folliage = 2,
    Rock = 3,
    Wood = 4,
    Brick = 5,
    Concrete = 6,
    Dirt = 7,
    Glass = 8,
    Water = 9,
};

}  // namespace ff::game

namespace ff {
FF_ENUM(game::MaterialTypeEnum, {"Plaster", 0}, {"Metall", 1}, {"Folliage", 2}, {"Rock", 3}, {"Wood", 4},
        {"Brick", 5}, {"Concrete", 6}, {"Dirt", 7}, {"Glass", 8}, {"Water", 9})
}  // namespace ff

namespace ff::game {

// What a surface is made of, for the impact effects (the effects kit reads it by name).
class MaterialType : public Behaviour {
    FF_CLASS(MaterialType, Behaviour)
public:
    MaterialTypeEnum TypeOfMaterial = MaterialTypeEnum::Plaster;
};

}  // namespace ff::game
