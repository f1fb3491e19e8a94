#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace ff {

// An image made from a short text definition when the asset library is read.
class Texture : public Asset {
    FF_CLASS(Texture, Asset)
public:
    int width = 1;
    int height = 1;

    // RGBA8, row by row from the bottom, width * height entries once prepared.
    [[nodiscard]] const std::vector<uint32_t>& pixels() const { return pixels_; }

    std::string Prepare() override;

protected:
    std::vector<uint32_t> pixels_;
};

}  // namespace ff
