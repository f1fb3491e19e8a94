#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "app/gl/Png.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefKeys.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// Opens the pause dialog of the test scene, as the game's manager does from its pause button.
class PlayerShotDialogs : public Behaviour {
    FF_CLASS(PlayerShotDialogs, Behaviour)
public:
    Ref<GameObject> pause;
    void Pause() { pause->SetActive(true); }
};
FF_REGISTER(PlayerShotDialogs) {
    t.FF_FIELD(pause).FF_OP(Pause);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb ToRgb(const Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

bool Near(Rgb a, Rgb b, int tolerance = 24) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& s, Rgb c) {
    return s << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // A point in screen pixels from the bottom-left, as RectTransforms give them.
    Rgb At(float x, float y) const {
        int px = std::clamp(static_cast<int>(x), 0, width - 1);
        int row = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + px) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb At(Vector2 p) const { return At(p.x, p.y); }
    // Pixels inside the rectangle within `tolerance` of a colour.
    int Count(const Rect& r, Rgb colour, int tolerance = 40) const {
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                n += Near(At(static_cast<float>(x), static_cast<float>(y)), colour, tolerance) ? 1 : 0;
        return n;
    }
};

Picture Load(const fs::path& path) {
    Picture p;
    std::string error;
    EXPECT_TRUE(app::LoadPng(path, p.width, p.height, p.rgba, error)) << path << ": " << error;
    return p;
}

// Where the objects are and what colour they are at a moment of the run: the same run, replayed
// in this process, so the checks follow the scene's layout and what the game did with it.
struct Layout {
    struct Item {
        Rect rect;
        Rgb colour;
    };
    Layout(const app::Options& options, std::ostream& log) : session(options, log) {
        EXPECT_FALSE(session.Open(options.step).has_value());
    }
    void RunTo(double seconds) {
        while (session.realTime() < seconds - 1e-6)
            session.Step(session.options().step);
    }
    // The object must be active and drawn; `activate` shows it first (for what a click would open).
    Item Of(const std::string& path) {
        GameObject* go = session.world().Find(path);
        if (go == nullptr) {
            ADD_FAILURE() << "no active " << path << " at " << session.realTime() << " s";
            return {};
        }
        RectTransform* rt = go->GetComponent<RectTransform>();
        Graphic* g = go->GetComponent<Graphic>();
        EXPECT_NE(rt, nullptr) << path;
        EXPECT_NE(g, nullptr) << path;
        if (rt == nullptr || g == nullptr) return {};
        return {rt->screenRect(), ToRgb(g->drawColor())};
    }
    app::GameSession session;
};

// The same run again in this process, from a fresh save folder.
std::unique_ptr<Layout> Replay(std::vector<std::string> args, const fs::path& dataDir, std::ostream& log) {
    args.insert(args.end(), {"--data-dir", dataDir.string()});
    std::vector<const char*> argv{"fangforge", "--headless"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    app::Options options;
    if (app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, log, log)) return nullptr;
    return std::make_unique<Layout>(options, log);
}

struct TempDir {
    fs::path path =
        fs::temp_directory_path() / ("ff-shots-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

int RunHeadless(const std::vector<std::string>& args, std::string& out) {
    std::vector<const char*> argv{"fangforge", "--headless"};
    for (const auto& a : args)
        argv.push_back(a.c_str());
    std::ostringstream o, e;
    app::Options options;
    if (auto stop = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, o, e)) {
        out = e.str();
        return *stop;
    }
    int code = app::RunHeadless(options, o);
    out = o.str();
    return code;
}

// Both runs of a test ("data" and "again") start from the same saved progress: at `level`
// when given, the guided demo played, else a fresh save.
void StandAt(const fs::path& folder, int level) {
    Log quietLog;
    for (const char* dir : {"data", "again"}) {
        auto prefs = Preferences::OpenFile(folder / dir / Preferences::kFileName, quietLog);
        if (level > 0) {
            prefs->SetInt(game::keys::FirstPlay, 1);  // else the first run starts at level 1
            prefs->SetInt(game::keys::Level_Number, level);
            prefs->SetInt(game::keys::Demo, 1);
        }
        prefs->Commit();
    }
}

// The HUD before and after a click on the pause button: the timer and the button where their
// rectangles are, then the pause dialog (one of its parts, `dialogPart`) over the game.
void CheckHudAndPause(const fs::path& assets, const std::string& scene, const std::string& timerPath,
                      const std::string& pausePath, const std::string& dialogPart, int level = 0) {
    TempDir tmp;
    StandAt(tmp.path, level);
    const fs::path before = tmp.path / "before.png", after = tmp.path / "after.png";
    const fs::path script = tmp.path / "input.txt";
    std::ofstream(script) << "# open the pause dialog\n2.2 click " << pausePath << '\n';
    // No ad over the dialog: the ads have a picture test of their own.
    std::vector<std::string> args{"--assets", assets.string(), "--scene", scene, "--input", script.string(),
                                  "--ads", "nofill"};
    std::string out;
    std::vector<std::string> run = args;
    run.insert(run.end(), {"--data-dir", (tmp.path / "data").string(), "--seconds", "3", "--screenshot",
                           before.string() + "@2", "--screenshot", after.string() + "@2.9"});
    ASSERT_EQ(RunHeadless(run, out), app::kExitOk) << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    EXPECT_EQ(out.find("input script line"), std::string::npos) << out;

    Picture a = Load(before), b = Load(after);
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    ASSERT_EQ(b.width, 540);

    std::ostringstream ignored;
    std::unique_ptr<Layout> replay = Replay(args, tmp.path / "again", ignored);
    ASSERT_NE(replay, nullptr);
    Layout& layout = *replay;
    layout.RunTo(2);
    Layout::Item timer = layout.Of(timerPath);
    Layout::Item pause = layout.Of(pausePath);
    layout.RunTo(2.9);
    Layout::Item part = layout.Of(dialogPart);
    auto area = [](const Rect& r) { return static_cast<int>(r.width * r.height); };
    auto beside = [](Rect r, float dx, float dy) {
        r.x += dx;
        r.y += dy;
        return r;
    };

    // Not blank: no one colour fills the picture.
    Rect whole{0, 0, 540, 960};
    EXPECT_LT(a.Count(whole, a.At(270, 480), 8), area(whole));
    EXPECT_LT(a.Count(whole, a.At(2, 2), 8), area(whole));

    // The button's colour fills most of its rectangle and little of the same area beside it.
    EXPECT_GT(a.Count(pause.rect, pause.colour), area(pause.rect) / 2) << "pause button " << pause.colour;
    EXPECT_LT(a.Count(beside(pause.rect, -pause.rect.width - 8, 0), pause.colour), area(pause.rect) / 20);
    // The timer's text colour shows inside its rectangle and not in the same band below it.
    EXPECT_GT(a.Count(timer.rect, timer.colour), 30) << "timer text " << timer.colour;
    EXPECT_EQ(a.Count(beside(timer.rect, 0, -timer.rect.height * 2), timer.colour), 0);

    // The dialog: absent before the click, drawn in its rectangle after it.
    EXPECT_LT(a.Count(part.rect, part.colour), area(part.rect) / 20);
    EXPECT_GT(b.Count(part.rect, part.colour), area(part.rect) / 2)
        << "no pause dialog in the second picture";
}

TEST(ScreenshotTest, HeadlessPicturesShowTheHudAndThePauseDialogAfterAScriptedClick) {
    CheckHudAndPause(fs::path(__FILE__).parent_path() / "data", "PlayerShot", "/Canvas/Timer",
                     "/Canvas/PauseButton", "/Canvas/Dialogs/Pause/Resume");
}

// The pause button asks for an interstitial: it covers the game with its countdown and close
// button, and closing it (by path, as a player's click) leaves the paused game with its dialog.
TEST(ScreenshotTest, AnInterstitialOverThePauseDialogClosesBackToIt) {
    TempDir tmp;
    StandAt(tmp.path, 1);
    const fs::path onAd = tmp.path / "ad.png", back = tmp.path / "back.png";
    const fs::path script = tmp.path / "input.txt";
    std::ofstream(script) << "2.2 click /Canvas/HUD/Pause\n3.0 click /AdOverlay/FullScreen/Close\n";
    std::vector<std::string> args{"--assets", HeadlessWorld::DefaultAssetRoot().string(), "--scene", "06_GunPlay",
                                  "--input", script.string(), "--ads", "fill"};
    std::vector<std::string> run = args;
    run.insert(run.end(), {"--data-dir", (tmp.path / "data").string(), "--seconds", "3.5", "--screenshot",
                           onAd.string() + "@2.8", "--screenshot", back.string() + "@3.4"});
    std::string out;
    ASSERT_EQ(RunHeadless(run, out), app::kExitOk) << out;
    EXPECT_EQ(out.find("input script line"), std::string::npos) << out;
    EXPECT_NE(out.find("HandleInterstitialClosed event received"), std::string::npos) << out;

    std::ostringstream ignored;
    std::unique_ptr<Layout> replay = Replay(args, tmp.path / "again", ignored);
    ASSERT_NE(replay, nullptr);
    Layout& layout = *replay;
    layout.RunTo(2.8);
    Layout::Item backdrop = layout.Of("/AdOverlay/FullScreen");
    Layout::Item close = layout.Of("/AdOverlay/FullScreen/Close");
    Layout::Item countdown = layout.Of("/AdOverlay/FullScreen/Countdown");
    layout.RunTo(3.4);
    Layout::Item resume = layout.Of("/Canvas/Dialogs/Pause/Resume");
    EXPECT_EQ(layout.session.world().time().timeScale(), 0) << "still paused";
    auto area = [](const Rect& r) { return static_cast<int>(r.width * r.height); };

    Picture a = Load(onAd), b = Load(back);
    const Rect whole{0, 0, 540, 960};
    EXPECT_GT(a.Count(whole, backdrop.colour, 8), area(whole) / 2) << "the ad covers the game";
    EXPECT_GT(a.Count(close.rect, close.colour), area(close.rect) / 3) << "close button";
    EXPECT_GT(a.Count(countdown.rect, countdown.colour), 30) << "countdown text";
    EXPECT_GT(b.Count(resume.rect, resume.colour), area(resume.rect) / 2) << "the pause dialog again";
    EXPECT_LT(b.Count(whole, backdrop.colour, 8), area(whole) / 20);
}

// Level 2 runs against the clock, so its timer shows from the start.
TEST(ScreenshotTest, TheGunLevelShowsItsTimerAndPauseButtonAndPausesOnAClick) {
    CheckHudAndPause(HeadlessWorld::DefaultAssetRoot(), "06_GunPlay", "/Canvas/HUD/TimeUi/Timer",
                     "/Canvas/HUD/Pause", "/Canvas/Dialogs/Pause/Resume", 2);
}

// The saber level with the light button held: the lit blade and its halo make a band of bright
// blue where the dark picture has the arena's dim walls.
TEST(ScreenshotTest, TheSaberLevelShowsTheLitBlade) {
    TempDir tmp;
    const fs::path dark = tmp.path / "dark.png", lit = tmp.path / "lit.png";
    const fs::path script = tmp.path / "input.txt";
    // The light button's centre on a 540 x 960 screen (170 px round, 26 px from the right, 44 up).
    std::ofstream(script) << "# hold the light button\n0.5 down 429 129\n";
    std::string out;
    const std::vector<std::string> args{"--assets", HeadlessWorld::DefaultAssetRoot().string(), "--scene",
                                        "07_SaberPlay", "--data-dir", (tmp.path / "data").string(),
                                        "--input", script.string(), "--seconds", "2", "--screenshot",
                                        dark.string() + "@0.4", "--screenshot", lit.string() + "@1.8"};
    ASSERT_EQ(RunHeadless(args, out), app::kExitOk) << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    const Picture a = Load(dark), b = Load(lit);
    auto glowing = [](const Picture& p) {
        int n = 0;
        for (int y = 330; y < 700; ++y)
            for (int x = 250; x < 400; ++x) {
                const Rgb c = p.At(static_cast<float>(x), static_cast<float>(y));
                n += c.b > 200 && c.b - c.r > 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_LT(glowing(a), 50);
    EXPECT_GT(glowing(b), 1500);
}

}  // namespace
}  // namespace ff
