#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyCode.h"
#include "engine/platform/LogCapture.h"

namespace ff {

struct HeadlessWorldOptions {
    // Empty: the FF_ASSET_DIR environment variable, else the repository's assets/.
    std::filesystem::path assetRoot;
    uint64_t seed = 0;
    // Read library/*.json of the asset folder at start.
    bool loadLibraries = true;
};

// A world with in-memory preferences, a fixed seed, the scene data installed and everything
// it logs captured: what every engine and game test runs on. Made the current world.
class HeadlessWorld {
public:
    using Options = HeadlessWorldOptions;

    explicit HeadlessWorld(const Options& options = {});
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    [[nodiscard]] World& world() { return *world_; }
    [[nodiscard]] AssetRegistry& assets() { return *assets_; }
    [[nodiscard]] JsonSceneSource& scenes() { return *source_; }
    [[nodiscard]] static std::filesystem::path DefaultAssetRoot();

    // Inline data; a scene joins the build list (or replaces the file scene of that name).
    void AddScene(const std::string& name, std::string json);
    void AddPrefab(const std::string& id, std::string json);
    // Returns the problems, which are logged as well.
    std::vector<std::string> AddLibrary(const std::string& label, std::string_view json);

    // Asks for the scene and steps one frame; true when that scene was loaded by it.
    bool Load(const std::string& name);
    void Step(double seconds = 0.02, int frames = 1);
    // Whole frames of `step` seconds until `seconds` have passed.
    void RunFor(double seconds, double step = 0.02);

    // A path "/Root/Child" from a root of the active or persistent scene, or a name
    // (depth first); inactive objects included. nullptr when absent.
    [[nodiscard]] GameObject* Find(std::string_view pathOrName) const;
    // Whether the object at the path is active in its hierarchy; a test failure when it is
    // missing.
    [[nodiscard]] bool Active(std::string_view path) const;
    // Presses the Button at the path as a click would; a test failure when there is none or it
    // does not take the press.
    void PressButton(std::string_view path) const;
    // The first T on the object at the path; a test failure when either is missing.
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Find(path);
        if (go == nullptr) {
            ADD_FAILURE() << "no object at '" << path << "'";
            return nullptr;
        }
        T* c = go->GetComponent<T>();
        if (c == nullptr) ADD_FAILURE() << "no " << TypeOf<T>().name() << " on '" << go->path() << "'";
        return c;
    }

    // Input, seen by the game from the next frame's input phase.
    void Press(KeyCode key);
    void Release(KeyCode key);
    void SetMouse(Vector2 position);
    void MouseButton(int button, bool down);
    void SetReachability(NetworkReachability reachability);

    [[nodiscard]] LogCapture& log() { return *log_; }
    // Error lines logged so far, joined for a readable assertion message.
    [[nodiscard]] std::string errors() const;

    [[nodiscard]] const std::vector<std::string>& openedUrls() const;
    [[nodiscard]] int vibrations() const;
    [[nodiscard]] bool quitRequested() const;

private:
    std::unique_ptr<World> world_;  // first: the capture and the data live inside it
    std::unique_ptr<LogCapture> log_;
    AssetRegistry* assets_ = nullptr;
    JsonSceneSource* source_ = nullptr;
    int loads_ = 0;
};

}  // namespace ff
