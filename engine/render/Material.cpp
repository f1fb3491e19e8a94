/*
 * Stores a material's properties and gives access to them by name. The main colour and texture
 * have fields of their own, so the accessors test for those two names first and then search the
 * lists in order. Setters overwrite an existing entry or append a new one, and Prepare rejects
 * data whose lists break the naming rules.
 */
#include "engine/render/Material.h"

#include <set>

namespace ff {

FF_REGISTER(MaterialColor) {
    t.FF_FIELD(name).FF_FIELD(value);
}
FF_REGISTER(MaterialFloat) {
    t.FF_FIELD(name).FF_FIELD(value);
}
FF_REGISTER(MaterialTexture) {
    t.FF_FIELD(name).FF_FIELD(texture);
}
FF_REGISTER(Material) {
    t.FF_FIELD(shader)
        .FF_FIELD(color)
        .FF_FIELD(mainTexture)
        .FF_FIELD(mainTextureOffset)
        .FF_FIELD(mainTextureScale)
        .FF_FIELD(renderQueue)
        .FF_FIELD(colors)
        .FF_FIELD(floats)
        .FF_FIELD(textures);
}

// The copy gets a derived id: "wood" becomes "wood (instance)", and a material without an id
// becomes "(instance)". The caller owns the result.
std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    copy->CopyPropertiesFrom(*this);
    copy->SetId(id().empty() ? "(instance)" : id() + " (instance)");
    return copy;
}

// Leaves the id alone, which is why Clone sets it separately. A property added to the class has to
// be copied here too, or clones will lose it.
void Material::CopyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    shader = other.shader;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    renderQueue = other.renderQueue;
    colors = other.colors;
    floats = other.floats;
    textures = other.textures;
}

// The pointer goes into the vector, so it is good only until an entry is added or removed. The
// setters use it at once and do not keep it.
MaterialColor* Material::FindColor(std::string_view name) {
    for (auto& c : colors)
        if (c.name == name) return &c;
    return nullptr;
}
MaterialFloat* Material::FindFloat(std::string_view name) {
    for (auto& f : floats)
        if (f.name == name) return &f;
    return nullptr;
}
MaterialTexture* Material::FindTexture(std::string_view name) {
    for (auto& t : textures)
        if (t.name == name) return &t;
    return nullptr;
}

// The main colour goes to its field and never into the list, which keeps the state in the form
// Prepare accepts.
void Material::SetColor(std::string_view name, const Color& value) {
    if (name == kColor) {
        color = value;
    } else if (MaterialColor* c = FindColor(name)) {
        c->value = value;
    } else {
        colors.push_back({std::string(name), value});
    }
}

// Searches the list itself because FindColor is not const. An entry that holds clear looks the
// same as a missing one; HasProperty tells them apart.
Color Material::GetColor(std::string_view name) const {
    if (name == kColor) return color;
    for (const auto& c : colors)
        if (c.name == name) return c.value;
    return Color::clear;
}

void Material::SetFloat(std::string_view name, float value) {
    if (MaterialFloat* f = FindFloat(name)) {
        f->value = value;
    } else {
        floats.push_back({std::string(name), value});
    }
}

float Material::GetFloat(std::string_view name) const {
    for (const auto& f : floats)
        if (f.name == name) return f.value;
    return 0;
}

// Passing nullptr for a new name still adds an entry, so HasProperty then returns true while
// GetTexture gives nullptr.
void Material::SetTexture(std::string_view name, Texture* texture) {
    if (name == kMainTex) {
        mainTexture = texture;
    } else if (MaterialTexture* t = FindTexture(name)) {
        t->texture = texture;
    } else {
        MaterialTexture entry;
        entry.name = std::string(name);
        entry.texture = texture;
        textures.push_back(std::move(entry));
    }
}

Texture* Material::GetTexture(std::string_view name) const {
    if (name == kMainTex) return mainTexture.get();
    for (const auto& t : textures)
        if (t.name == name) return t.texture.get();
    return nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    if (name == kColor || name == kMainTex) return true;
    for (const auto& c : colors)
        if (c.name == name) return true;
    for (const auto& f : floats)
        if (f.name == name) return true;
    for (const auto& t : textures)
        if (t.name == name) return true;
    return false;
}

// Returns the first problem found, or an empty string when the material is sound.
std::string Material::Prepare() {
    if (shader.empty()) return "shader must not be empty (the player's default is \"Standard\")";
    // One set serves all three lists, so a name must be unique across them: "_Cutoff" in both
    // 'colors' and 'floats' is reported as given twice.
    std::set<std::string, std::less<>> seen;
    auto check = [&](const std::string& name, const char* list) -> std::string {
        if (name.empty()) return std::string("an entry of '") + list + "' has no name";
        if (name == kColor) return "write the main colour as 'color', not as '_Color' in 'colors'";
        if (name == kMainTex)
            return "write the main texture as 'mainTexture', not as '_MainTex' in 'textures'";
        if (!seen.insert(name).second) return "property '" + name + "' is given twice";
        return {};
    };
    for (const auto& c : colors)
        if (auto p = check(c.name, "colors"); !p.empty()) return p;
    for (const auto& f : floats)
        if (auto p = check(f.name, "floats"); !p.empty()) return p;
    for (const auto& t : textures)
        if (auto p = check(t.name, "textures"); !p.empty()) return p;
    return {};
}

}  // namespace ff
