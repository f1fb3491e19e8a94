/*
 * Carries one run of the game from its options to the closing line. The constructor builds the
 * world and ties its log to the output. Open comes next, since it sets up preferences, assets and
 * the first scene and runs the first frame itself; after that each Step feeds the scripted input
 * and advances the world, and Finish ends the run. Script events and screenshots are both timed by
 * the world's real clock, so a time in one means the same moment in the other.
 */
#include "app/GameSession.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "addons/ads_sim/AdSimulation.h"
#include "app/Runner.h"
#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/data/SceneData.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "game/fx/GizmoPass.h"

namespace ff::app {

namespace fs = std::filesystem;

GameSession::GameSession(const Options& options, std::ostream& out)
    : options_(options), out_(out), world_(std::make_unique<World>(WorldOptions{nullptr, options.seed})) {
    world_->MakeCurrent();
    world_->log().SetMinimumLevel(options_.verbose ? LogLevel::Debug : LogLevel::Info);
    // The sink holds a reference to the stream, not a copy, so `out` must live as long as the
    // world can still log.
    world_->log().AddSink(
        [&out](const LogEntry& e) { out << '[' << LogLevelName(e.level) << "] " << e.message << '\n'; });
    shots_ = options_.screenshots;
    // TakeDueScreenshots looks only at the front of the list, so it has to be in time order; the
    // stable sort keeps requests for the same time in the order they were given.
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

GameSession::~GameSession() = default;

std::optional<int> GameSession::Open(double firstFrame) {
    const Options& o = options_;
    // Done before anything else is set up, so an unreadable or malformed script ends the run
    // without the preferences being opened.
    if (!o.inputScript.empty()) {
        std::string text;
        if (std::string why = ReadInputScriptFile(o.inputScript, &text); !why.empty()) {
            out_ << "fangforge: cannot read the input script " << o.inputScript << ": " << why << '\n';
            return kExitUsage;
        }
        std::vector<std::string> errors;
        std::optional<InputScript> script = InputScript::Parse(text, errors);
        if (!script) {
            for (const std::string& e : errors)
                out_ << "fangforge: " << o.inputScript << ", " << e << '\n';
            return kExitUsage;
        }
        replay_.emplace(std::move(*script));
    }

    World& world = *world_;
    fs::path dataDir = o.dataDir.empty() ? Preferences::DefaultFolder() : fs::path(o.dataDir);
    world.UsePreferences(Preferences::OpenFile(dataDir / Preferences::kFileName, world.log()));
    if (o.offline) world.app().SetInternetReachability(NetworkReachability::NotReachable);
    ads::AdSimulation& ads = ads::Simulation(world);
    ads.Seed(o.seed);
    if (std::optional<ads::FillProfile> profile = ads::ParseFillProfile(o.ads)) ads.SetProfile(*profile);
    world.GetSystem<ScreenSize>().Set(o.width, o.height);

    fs::path assets = o.assetDir.empty() ? fs::path(FF_DEFAULT_ASSET_DIR) : fs::path(o.assetDir);
    std::error_code ec;
    // With an error code passed in, a folder that cannot be examined does not throw; it is
    // reported just like a missing build.json.
    if (!fs::is_regular_file(assets / "build.json", ec)) {
        out_ << "fangforge: no build.json in the asset folder " << assets.string() << " (use --assets DIR)\n";
        return kExitSceneFailed;
    }
    InstallSceneData(world, assets);

    SceneManager& scenes = world.scenes();
    if (scenes.sceneCountInBuildSettings() == 0) {
        out_ << "fangforge: the build list in " << (assets / "build.json").string() << " names no scene\n";
        return kExitSceneFailed;
    }
    std::string target = o.scene.empty() ? scenes.buildList().front() : o.scene;
    if (scenes.GetBuildIndex(target) < 0) {
        out_ << "fangforge: scene '" << target << "' is not in the build list; it has:";
        for (const std::string& name : scenes.buildList())
            out_ << ' ' << name;
        out_ << '\n';
        return kExitUsage;
    }
    scenes.LoadScene(target);
    // The first frame runs before the load is judged, because the check below reads the active
    // scene. It is an ordinary step: it counts in `frames_`, and script events with times up to
    // `firstFrame` are fed in it.
    Step(firstFrame);
    // By index: an old name of a scene loads it under its own name.
    if (world.activeScene().buildIndex() != scenes.GetBuildIndex(target)) {
        out_ << "fangforge: scene '" << target << "' did not load (see the errors above)\n";
        return kExitSceneFailed;
    }
    return std::nullopt;
}

void GameSession::Step(double seconds) {
    // Lines whose time is over go before the frame adds its own, drawn or not: a run that
    // draws nothing (or skips still frames) must not keep them.
    if (DebugDraw* debug = world_->FindSystem<DebugDraw>()) debug->EndFrame();
    // Fed before the world steps, so the frame sees the events it reaches: at 1.00 s with a step
    // of 0.02, those up to 1.02 s.
    if (replay_) replay_->Feed(*world_, realTime() + seconds);
    world_->Step(seconds);
    if (options_.gizmos) game::DrawSceneGizmos(*world_);
    ++frames_;
}

std::vector<ScreenshotRequest> GameSession::TakeDueScreenshots() {
    std::vector<ScreenshotRequest> due;
    double now = realTime();
    // A little slack, so that 2 s is reached by the frame that lands on 1.9999999.
    while (!shots_.empty() && shots_.front().at <= now + 1e-6) {
        due.push_back(shots_.front());
        shots_.erase(shots_.begin());
    }
    return due;
}

bool GameSession::EveryScreenshotTaken() {
    if (shots_.empty()) return true;
    world_->log().Error("the run ended before every screenshot's time came");
    return false;
}

double GameSession::realTime() const {
    return static_cast<double>(world_->time().realNowUs()) * 1e-6;
}

bool GameSession::quitRequested() const {
    return world_->app().quitRequested();
}

bool GameSession::Finish() {
    World& world = *world_;
    world.Shutdown();
    // Closed only after Shutdown, so preferences the game changes while quitting are still part of
    // the last commit.
    const std::size_t unsaved = world.prefs().Close();
    out_ << "fangforge: " << frames_ << " frames (" << realTime() << " s) in scene '"
         << world.activeScene().name() << "'" << (world.app().quitRequested() ? ", quit by the game" : "")
         << '\n';
    return unsaved == 0;
}

}  // namespace ff::app
