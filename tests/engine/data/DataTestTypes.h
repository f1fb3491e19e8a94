#pragma once

// Small component and asset classes the data tests load from inline files.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {

enum class SampleSize { Small = 0, Medium = 1, Large = 5 };
FF_ENUM(SampleSize, {"Small", 0}, {"Medium", 1}, {"Large", 5})

class SampleTexture : public Asset {
    FF_CLASS(SampleTexture, Asset)
public:
    int width = 0;
    bool ready = false;
    std::string Prepare() override {
        ready = width >= 0;
        return ready ? "" : "a texture cannot have a negative width";
    }
};

class SampleMaterial : public Asset {
    FF_CLASS(SampleMaterial, Asset)
public:
    Color color = Color::white;
    Ref<SampleTexture> texture;
    int prepared = 0;
    std::string Prepare() override {
        ++prepared;
        // Built from its texture, which must be ready first.
        return texture && !texture->ready ? "its texture is not prepared" : "";
    }
};

class SampleMesh : public Asset {
    FF_CLASS(SampleMesh, Asset)
public:
    int vertices = 3;
    std::string Prepare() override { return vertices < 3 ? "a mesh needs at least 3 vertices" : ""; }
};

// Each link is built from the next one, which must be prepared first.
class SampleChain : public Asset {
    FF_CLASS(SampleChain, Asset)
public:
    Ref<SampleChain> next;
    bool prepared = false;
    std::string Prepare() override {
        prepared = !next || next->prepared;
        return prepared ? "" : "the next link is not prepared";
    }
};

struct SampleStats {
    FF_CLASS(SampleStats, void)
public:
    int hp = 0;
    float armor = 0;
    Ref<SampleMaterial> skin;
};

class SampleLight : public Behaviour {
    FF_CLASS(SampleLight, Behaviour)
public:
    float intensity = 1;
    Color color = Color::white;
};

// One field of every kind.
class SampleKinds : public Behaviour {
    FF_CLASS(SampleKinds, Behaviour)
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion turn;
    Color tint;
    SampleSize size = SampleSize::Small;
    std::vector<int> numbers;
    SampleStats stats;
    std::vector<SampleStats> waves;
    Ref<SampleMaterial> material;
};

class SampleLinks : public Behaviour {
    FF_CLASS(SampleLinks, Behaviour)
public:
    Ref<GameObject> object;
    Ref<Transform> target;
    Ref<SampleLight> light;
    Ref<SampleMaterial> material;
    Ref<GameObject> prefab;
    std::vector<Ref<SampleLight>> lights;
    void Awake() override { ++awakes; }
    int awakes = 0;
};

// Names an operation the field table cannot check.
class SampleChecked : public Behaviour {
    FF_CLASS(SampleChecked, Behaviour)
public:
    std::string operation;
    void Validate(std::vector<std::string>& problems) const override {
        if (!operation.empty() && operation != "Jump")
            problems.push_back("operation '" + operation + "' does not exist: use Jump");
    }
};

class SampleThrows : public Behaviour {
    FF_CLASS(SampleThrows, Behaviour)
public:
    SampleThrows() { throw std::runtime_error("no SampleThrows today"); }
};

class SampleAbstract : public Behaviour {
    FF_CLASS(SampleAbstract, Behaviour)
public:
    virtual void Act() = 0;
};

// The data tests read their own small asset folder (tests/data/assets), so they do not change
// as the game's assets grow.
inline HeadlessWorld::Options TestAssets() {
    HeadlessWorld::Options o;
    o.assetRoot =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "assets";
    return o;
}

}  // namespace ff
