#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace ff::game {

// Gives its mesh one of `textures`, picked at random before its first frame, so a row of the
// same prop (posters, crates, windows) does not look stamped out.
class RandomTexture : public Behaviour {
    FF_CLASS(RandomTexture, Behaviour)
public:
    std::vector<Ref<Texture>> textures;

    void Start() override;
};

}  // namespace ff::game
