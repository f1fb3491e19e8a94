#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace ff {

// A named colour of a material ("_TintColor", "_EmissionColor").
struct MaterialColor {
    FF_CLASS(MaterialColor, void)
public:
    std::string name;
    Color value = Color::white;
};

}  // namespace ff
