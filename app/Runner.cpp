#include "app/Runner.h"

#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/core/World.h"
#include "engine/data/SceneData.h"
#include "engine/platform/Preferences.h"

namespace ff::app {

namespace fs = std::filesystem;

int RunHeadless(const Options& o, std::ostream& out) {
    World world(WorldOptions{nullptr, o.seed});
    world.MakeCurrent();
    world.log().SetMinimumLevel(o.verbose ? LogLevel::Debug : LogLevel::Info);
    world.log().AddSink(
        [&out](const LogEntry& e) { out << '[' << LogLevelName(e.level) << "] " << e.message << '\n'; });

    fs::path dataDir = o.dataDir.empty() ? Preferences::DefaultFolder() : fs::path(o.dataDir);
    world.UsePreferences(Preferences::OpenFile(dataDir / Preferences::kFileName, world.log()));
    if (o.offline) world.app().SetInternetReachability(NetworkReachability::NotReachable);

    fs::path assets = o.assetDir.empty() ? fs::path(FF_DEFAULT_ASSET_DIR) : fs::path(o.assetDir);
    std::error_code ec;
    if (!fs::is_regular_file(assets / "build.json", ec)) {
        out << "fangforge: no build.json in the asset folder " << assets.string() << " (use --assets DIR)\n";
        return kExitSceneFailed;
    }
    InstallSceneData(world, assets);

    SceneManager& scenes = world.scenes();
    if (scenes.sceneCountInBuildSettings() == 0) {
        out << "fangforge: the build list in " << (assets / "build.json").string() << " names no scene\n";
        return kExitSceneFailed;
    }
    std::string target = o.scene.empty() ? scenes.buildList().front() : o.scene;
    if (scenes.GetBuildIndex(target) < 0) {
        out << "fangforge: scene '" << target << "' is not in the build list; it has:";
        for (const std::string& name : scenes.buildList())
            out << ' ' << name;
        out << '\n';
        return kExitUsage;
    }
    scenes.LoadScene(target);
    world.Step(o.step);
    if (world.activeScene().name() != target) {
        out << "fangforge: scene '" << target << "' did not load (see the errors above)\n";
        return kExitSceneFailed;
    }

    // Count frames rather than add up seconds, so the run length does not drift.
    long frames = 1;
    const long total = o.seconds < 0 ? -1 : std::lround(o.seconds / o.step);
    while ((total < 0 || frames < total) && !world.app().quitRequested()) {
        world.Step(o.step);
        ++frames;
    }
    world.Shutdown();
    out << "fangforge: " << frames << " frames (" << static_cast<double>(frames) * o.step << " s) in scene '"
        << world.activeScene().name() << "'" << (world.app().quitRequested() ? ", quit by the game" : "")
        << '\n';
    return kExitOk;
}

}  // namespace ff::app
