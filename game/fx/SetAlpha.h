#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/CustomMeshes.h"

namespace ff::game {

enum class FadeType { FadeIn = 0, FadeOut = 1 };
enum class SkinType { MeshRenderer = 0, SkinMeshRenderer = 1 };
enum class ExtraMeshes { NotUseable = 0, HaveExtraMeshes = 1 };

// Fades a model in or out at 0.2 alpha a second of game time (5 s for a whole fade): the
// renderers on its direct children, one each in child order (skinned or plain, as skinType
// says), and with extra meshes every material of each custom mesh. `Offset` is the alpha,
// starting where the scene sets it; Color_RunTime's red, green and blue are what is shown.
class SetAlpha : public Behaviour {
    FF_CLASS(SetAlpha, Behaviour)
public:
    static constexpr float kRate = 0.2f;  // alpha a second

    FadeType fadeType = FadeType::FadeIn;
    SkinType skinType = SkinType::MeshRenderer;
    ExtraMeshes extraMeshes = ExtraMeshes::NotUseable;
    std::vector<Ref<SkinnedMeshRenderer>> SkinMeshColor;
    std::vector<Ref<MeshRenderer>> MeshRendererColor;
    std::vector<CustomMeshes> customMeshes;
    Color Color_RunTime;
    float Offset = 0;

    void Start() override;
    void Update() override;

private:
    // One entry per renderer of class T found below (active ones), entry i from direct child i.
    template <class T>
    void CollectFromChildren(std::vector<Ref<T>>& list);
    template <class T>
    void Paint(const std::vector<Ref<T>>& list);
};

}  // namespace ff::game

namespace ff {
FF_ENUM(game::FadeType, {"FadeIn", 0}, {"FadeOut", 1})
FF_ENUM(game::SkinType, {"MeshRenderer", 0}, {"SkinMeshRenderer", 1})
FF_ENUM(game::ExtraMeshes, {"NotUseable", 0}, {"HaveExtraMeshes", 1})
}  // namespace ff
