#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"
#include "app/gl/Png.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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
    t.Field("pause", &PlayerShotDialogs::pause).Operation("Pause", &PlayerShotDialogs::Pause);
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

// Where the objects of a scene are and what colour they are, read from the scene itself at the
// picture's size, so the checks follow the layout when it changes.
struct Layout {
    struct Item {
        Rect rect;
        Rgb colour;
    };
    explicit Layout(const fs::path& assets, const std::string& scene) : world(Options(assets)) {
        EXPECT_TRUE(world.Load(scene)) << scene;
    }
    Item Of(const std::string& path, bool activate = false) {
        GameObject* go = world.Find(path);
        if (go == nullptr) {
            ADD_FAILURE() << "no " << path << " in the scene";
            return {};
        }
        if (activate) go->SetActive(true);
        RectTransform* rt = go->GetComponent<RectTransform>();
        Graphic* g = go->GetComponent<Graphic>();
        EXPECT_NE(rt, nullptr) << path;
        EXPECT_NE(g, nullptr) << path;
        if (rt == nullptr || g == nullptr) return {};
        return {rt->screenRect(), ToRgb(g->color)};
    }
    static HeadlessWorld::Options Options(const fs::path& assets) {
        HeadlessWorld::Options o;
        o.assetRoot = assets;
        return o;
    }
    HeadlessWorld world;
};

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

// The HUD before and after a click on the pause button: the timer and the button where their
// rectangles are, then the pause dialog over the game.
void CheckHudAndPause(const fs::path& assets, const std::string& scene, const std::string& timerPath,
                      const std::string& pausePath, const std::string& dialogPath) {
    TempDir tmp;
    const fs::path before = tmp.path / "before.png", after = tmp.path / "after.png";
    std::ofstream(tmp.path / "input.txt") << "# open the pause dialog\n2.2 click " << pausePath << '\n';
    std::string out;
    ASSERT_EQ(RunHeadless(
                  {"--assets", assets.string(), "--scene", scene, "--data-dir", (tmp.path / "data").string(),
                   "--seconds", "3", "--input", (tmp.path / "input.txt").string(), "--screenshot",
                   before.string() + "@2", "--screenshot", after.string() + "@2.9"},
                  out),
              app::kExitOk)
        << out;
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    EXPECT_EQ(out.find("input script line"), std::string::npos) << out;

    Picture a = Load(before), b = Load(after);
    ASSERT_EQ(a.width, 540);
    ASSERT_EQ(a.height, 960);
    ASSERT_EQ(b.width, 540);

    Layout layout(assets, scene);
    Layout::Item timer = layout.Of(timerPath);
    Layout::Item pause = layout.Of(pausePath);
    Layout::Item dialog = layout.Of(dialogPath, true);

    // Not blank: the picture holds more than one colour, and the button's is among them.
    Rgb background = a.At(pause.rect.xMin() - 4, pause.rect.yMin() - 4);
    Rect whole{0, 0, 540, 960};
    EXPECT_LT(a.Count(whole, background, 8), 540 * 960) << "only " << background;

    // The button fills its rectangle; just outside it is something else.
    EXPECT_TRUE(Near(a.At(pause.rect.center()), pause.colour))
        << a.At(pause.rect.center()) << " vs " << pause.colour;
    EXPECT_FALSE(Near(a.At(pause.rect.xMin() - 4, pause.rect.center().y), pause.colour));
    // The timer's text colour shows inside its rectangle and not in the same band below it.
    Rect below = timer.rect;
    below.y -= timer.rect.height * 2;
    EXPECT_GT(a.Count(timer.rect, timer.colour), 30)
        << "timer text at " << timer.rect.x << "," << timer.rect.y;
    EXPECT_EQ(a.Count(below, timer.colour), 0);

    // The dialog: absent before the click, drawn in its rectangle after it.
    EXPECT_FALSE(Near(a.At(dialog.rect.center()), dialog.colour)) << a.At(dialog.rect.center());
    EXPECT_GT(b.Count(dialog.rect, dialog.colour),
              static_cast<int>(dialog.rect.width * dialog.rect.height / 4))
        << "no pause dialog drawn in the second picture";
}

TEST(ScreenshotTest, HeadlessPicturesShowTheHudAndThePauseDialogAfterAScriptedClick) {
    CheckHudAndPause(fs::path(__FILE__).parent_path() / "data", "PlayerShot", "/Canvas/Timer",
                     "/Canvas/PauseButton", "/Canvas/Dialogs/Pause");
}

}  // namespace
}  // namespace ff
