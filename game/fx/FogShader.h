#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace ff::game {

// A full-screen fog pass on its camera: the camera renders its depth, and each image it draws
// goes through `_mat`, whose shader fogs it by depth in the colour "_FogColor" (kept equal to
// `_fogColor` every frame). The pass runs while the behaviour is enabled.
class FogShader : public Behaviour {
    FF_CLASS(FogShader, Behaviour)
public:
    static constexpr std::string_view kFogColor = "_FogColor";

    Ref<Material> _mat;
    Color _fogColor;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<Camera> camera_;
};

}  // namespace ff::game
