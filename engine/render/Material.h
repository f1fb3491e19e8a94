#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/MaterialColor.h"
#include "engine/render/MaterialFloat.h"
#include "engine/render/MaterialTexture.h"
#include "engine/render/Texture.h"

namespace ff {

// How a surface is drawn: a shader name for the player, the main colour and texture, and
// named colours, numbers and textures the shader reads. "_Color" and "_MainTex" are the main
// colour and texture under their property names; every other name lives in the lists.
class Material : public Asset {
    FF_CLASS(Material, Asset)
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";

    std::string shader = "Standard";
    Color color = Color::white;
    Ref<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    // Transparent queues draw after opaque ones, back to front.
    int renderQueue = 2000;
    std::vector<MaterialColor> colors;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialTexture> textures;

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    // A new material with the same shader and properties, named after this one.
    [[nodiscard]] std::unique_ptr<Material> Clone() const;
    // Takes every property of another material (its shader included).
    void CopyPropertiesFrom(const Material& other);

    // Setting a name the material does not have adds it. Reading one it does not have gives
    // clear black, 0 or nullptr.
    void SetColor(std::string_view name, const Color& value);
    [[nodiscard]] Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* texture);
    [[nodiscard]] Texture* GetTexture(std::string_view name) const;
    // True for "_Color", "_MainTex" and every name set on the material.
    [[nodiscard]] bool HasProperty(std::string_view name) const;

    // Duplicate names, and the main properties written in the lists, are load errors.
    std::string Prepare() override;

private:
    MaterialColor* FindColor(std::string_view name);
    MaterialFloat* FindFloat(std::string_view name);
    MaterialTexture* FindTexture(std::string_view name);
};

}  // namespace ff
