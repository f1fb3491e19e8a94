#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace ff {

// One exposed parameter of a mixer as the library writes it: its name and starting value.
struct AudioMixerParameter {
    FF_CLASS(AudioMixerParameter, void)
public:
    std::string name;
    float value = 0;
};

}  // namespace ff
