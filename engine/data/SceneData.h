#pragma once

#include <filesystem>

namespace ff {

class AssetRegistry;
class JsonSceneSource;
class World;

// What InstallSceneData put into a world.
struct SceneData {
    JsonSceneSource& source;
    AssetRegistry& assets;
};

// Gives the world its asset registry (rooted at `assetRoot`, libraries read) and a scene source
// reading build.json and the scene files there. Problems in the files are logged.
SceneData InstallSceneData(World& world, const std::filesystem::path& assetRoot);

}  // namespace ff
