#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSource.h"

namespace ff {

class AssetRegistry;

// Scenes from the asset folder: the build list in build.json, each scene in
// scenes/<Name>.json (read again at every load). Tests add scenes as text.
class JsonSceneSource : public SceneSource {
public:
    explicit JsonSceneSource(AssetRegistry& assets);

    // Reads build.json again (problems are logged).
    void ReloadBuildList();
    // An inline scene: it replaces a file scene of the same name in place, or joins the end
    // of the build list.
    void AddSceneText(const std::string& name, std::string json);

    [[nodiscard]] std::vector<std::string> BuildList() const override;
    [[nodiscard]] std::map<std::string, std::string> Aliases() const override { return aliases_; }
    std::unique_ptr<PreparedScene> Prepare(World& world, const std::string& name) override;

private:
    AssetRegistry& assets_;
    std::vector<std::string> fileScenes_;
    std::map<std::string, std::string> aliases_;
    std::vector<std::string> inlineOrder_;
    std::map<std::string, std::string> inlineScenes_;
};

}  // namespace ff
