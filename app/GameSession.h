#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"

namespace ff {
class World;
}

namespace ff::app {

// What the windowed and the headless run share: the world with its preferences and scene
// data, the first scene loaded, the input script replayed before each frame, the screenshots
// that fall due and the closing line.
class GameSession {
public:
    explicit GameSession(const Options& options, std::ostream& out);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Reads the input script, installs the assets and loads the scene with a first frame of
    // `firstFrame` seconds. An exit code (with the reason printed) when the run cannot go on.
    [[nodiscard]] std::optional<int> Open(double firstFrame);

    // One frame of `seconds`: the script's events up to the time it reaches, then the step.
    void Step(double seconds);
    // Screenshots whose time has come, each handed out once.
    [[nodiscard]] std::vector<ScreenshotRequest> TakeDueScreenshots();
    [[nodiscard]] bool screenshotsLeft() const { return !shots_.empty(); }
    // At the end of a run: false, and logged, when some screenshot's time never came.
    [[nodiscard]] bool EveryScreenshotTaken();

    // Real seconds since the run began, as the world counts them.
    [[nodiscard]] double realTime() const;
    [[nodiscard]] long frames() const { return frames_; }
    [[nodiscard]] bool quitRequested() const;

    // OnApplicationQuit and the last commit (retried for a moment when the disk refuses it),
    // then "fangforge: N frames (S s) in scene ...". False when some preference changes could
    // not be saved (the log says how many).
    bool Finish();

    [[nodiscard]] World& world() { return *world_; }
    [[nodiscard]] const Options& options() const { return options_; }

private:
    Options options_;
    std::ostream& out_;
    std::unique_ptr<World> world_;
    std::optional<InputReplay> replay_;
    std::vector<ScreenshotRequest> shots_;
    long frames_ = 0;
};

}  // namespace ff::app
