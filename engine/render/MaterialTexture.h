#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace ff {

// A named texture of a material other than the main one ("_BumpMap", "_EmissionMap").
struct MaterialTexture {
    FF_CLASS(MaterialTexture, void)
public:
    std::string name;
    Ref<Texture> texture;
};

}  // namespace ff
