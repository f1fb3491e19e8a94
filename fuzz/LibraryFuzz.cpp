// Bytes -> one asset library file, read beside the game's prefabs (assets may name them).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ff::World world(ff::WorldOptions{nullptr, 1});
    world.MakeCurrent();
    ff::AssetRegistry& assets = world.GetSystem<ff::AssetRegistry>();
    assets.SetRoot(FF_FUZZ_ASSET_DIR);
    (void)assets.AddLibraryText("library/fuzzed.json",
                                std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
