#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace ff {

// A named number of a material ("_Glossiness", "_Cutoff").
struct MaterialFloat {
    FF_CLASS(MaterialFloat, void)
public:
    std::string name;
    float value = 0;
};

}  // namespace ff
