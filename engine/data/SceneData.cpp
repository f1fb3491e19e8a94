/*
 * Connects a world to its data folder; the root must be set first, since both the libraries and
 * build.json are read from under it.
 */
#include "engine/data/SceneData.h"

#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonSceneSource.h"

namespace ff {

SceneData InstallSceneData(World& world, const std::filesystem::path& assetRoot) {
    AssetRegistry& assets = world.GetSystem<AssetRegistry>();
    assets.SetRoot(assetRoot);
    (void)assets.LoadLibraries();  // problems are logged
    auto source = std::make_unique<JsonSceneSource>(assets);
    // Taken before the move, which leaves source empty.
    JsonSceneSource& ref = *source;
    world.scenes().SetSource(std::move(source));
    return SceneData{ref, assets};
}

}  // namespace ff
