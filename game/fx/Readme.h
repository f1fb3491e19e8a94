#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace ff::game {

// Notes for the people working on the scenes, kept as an asset: a title and icon, and
// sections of text with an optional link. The game never shows them.
class Readme : public Asset {
    FF_CLASS(Readme, Asset)
public:
    struct Section {
    public:
        using ReflectSelf = Section;
        using ReflectBase = void;
        static constexpr const char* kTypeName = "Readme.Section";
        static void Reflect(::ff::TypeBuilder<Section>& t);

        std::string heading;
        std::string text;
        std::string linkText;
        std::string url;
    };

    Ref<Texture> icon;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};

}  // namespace ff::game
