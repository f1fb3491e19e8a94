// Bytes -> a scene loaded over the game's own assets, then three frames. The input is the
// scene's text; after a line "#prefab" the rest is a prefab "prefabs/Fuzzed" the scene may use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/SceneData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSplit = "\n#prefab\n";
    const std::size_t split = input.find(kSplit);
    ff::World world(ff::WorldOptions{nullptr, 1});
    world.MakeCurrent();
    ff::SceneData scene = ff::InstallSceneData(world, FF_FUZZ_ASSET_DIR);
    if (split != std::string_view::npos)
        scene.assets.AddPrefabText("prefabs/Fuzzed", std::string(input.substr(split + kSplit.size())));
    scene.source.AddSceneText("Fuzzed", std::string(input.substr(0, split)));
    world.scenes().LoadScene("Fuzzed");
    for (int frame = 0; frame < 3; ++frame)
        world.Step(1.0 / 60.0);
    return 0;
}
