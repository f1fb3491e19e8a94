#pragma once

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace ff::game {

// Which renderer on its object Emission drives.
enum class MeshType { skinMesh = 0, Mesh = 1 };

// Pulses the emission colour of one of its renderer's materials between color1 and color2,
// sampled once a second of game time (from 1 s after its first frame): signs and lamps that
// glow on and off.
class Emission : public Behaviour {
    FF_CLASS(Emission, Behaviour)
public:
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    MeshType meshType = MeshType::skinMesh;
    int MaterialNum = 0;
    Color color1;
    Color color2;

    void Start() override;
    void OnMeshEmission();
    void OnSkinEmission();

private:
    void Pulse(Renderer* renderer);

    Ref<MeshRenderer> mesh;
    Ref<SkinnedMeshRenderer> ThisMesh;
};

}  // namespace ff::game

namespace ff {
FF_ENUM(game::MeshType, {"skinMesh", 0}, {"Mesh", 1})
}  // namespace ff
