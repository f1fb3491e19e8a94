#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The gun's data holder: kept as a type for the scenes that name it; it holds nothing.
class weaponsData {
    FF_CLASS(weaponsData, void)
};

}  // namespace ff::game
