#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace ff::game {

// The colour a saber model's blade comes in, wherever the model is shown: its blade meshes
// take it when the model wakes, and so does the colour image of the saber level's palette
// (when given), which tints the blade from then on.
class SaberLook : public Behaviour {
    FF_CLASS(SaberLook, Behaviour)
public:
    Color bladeColor = Color::white;
    std::vector<Ref<MeshRenderer>> blade;
    Ref<Image> colorSource;

    void Awake() override;
};

}  // namespace ff::game
