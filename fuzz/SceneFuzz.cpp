// Bytes -> a scene loaded over the game's own assets, then three frames. The input is the
// scene's text; after a line "#prefab" the rest is a prefab "prefabs/Fuzzed" the scene may use.
//
// One world serves a few hundred inputs: reading the game's asset library (textures are drawn,
// sounds synthesised) costs far more than a load. Between inputs the world goes back to an
// empty scene, and the fuzzed prefab is replaced, which drops its template; a fresh world now
// and then keeps what the game keeps for good (persistent objects, caches) from piling up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/SceneData.h"

namespace {

constexpr int kInputsPerWorld = 400;

std::unique_ptr<ff::World> g_world;
ff::JsonSceneSource* g_scenes = nullptr;
ff::AssetRegistry* g_assets = nullptr;
int g_inputs = 0;

void FreshWorld() {
    g_world.reset();
    g_world = std::make_unique<ff::World>(ff::WorldOptions{nullptr, 1});
    g_world->MakeCurrent();
    ff::SceneData data = ff::InstallSceneData(*g_world, FF_FUZZ_ASSET_DIR);
    data.source.AddSceneText("Empty", R"({"objects": []})");
    g_scenes = &data.source;
    g_assets = &data.assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (g_inputs++ % kInputsPerWorld == 0) FreshWorld();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSplit = "\n#prefab\n";
    const std::size_t split = input.find(kSplit);
    g_assets->AddPrefabText("prefabs/Fuzzed", split != std::string_view::npos
                                                  ? std::string(input.substr(split + kSplit.size()))
                                                  : std::string(R"({"object": {"name": "Fuzzed"}})"));
    g_scenes->AddSceneText("Fuzzed", std::string(input.substr(0, split)));
    g_world->scenes().LoadScene("Fuzzed");
    for (int frame = 0; frame < 3; ++frame)
        g_world->Step(1.0 / 60.0);
    g_world->scenes().LoadScene("Empty");
    g_world->Step(1.0 / 60.0);
    return 0;
}
