/*
 * Drives InputState the way a platform layer would: changes are fed in between frames, BeginFrame
 * samples them, and the getters are read afterwards. The key tests write each frame as one letter,
 * so a whole press and release compares as a short string. The axis tests cover mouse movement,
 * smoothed and raw key axes, and override values, which take effect without a new frame. Bad
 * buttons, codes, names and numbers must leave the state alone, and the log capture counts the
 * warnings where one is due. The last test checks key names on their own.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"

namespace ff {
namespace {

// A tenth of a second gives round expected values, such as axis steps of 0.3.
constexpr float kFrame = 0.1f;

class InputStateTest : public ::testing::Test {
protected:
    // Down/held/up of one key in the current frame, as "D", "H", "U" or "-".
    std::string Edge(KeyCode key) const {
        // The question-mark forms flag contradictions, a down edge on a key not held or an up edge
        // on one still held, so they fail the string comparison instead of passing as D or U.
        if (input_.GetKeyDown(key)) return input_.GetKey(key) ? "D" : "D?";
        if (input_.GetKeyUp(key)) return input_.GetKey(key) ? "U?" : "U";
        return input_.GetKey(key) ? "H" : "-";
    }

    Log log_;
    LogCapture capture_{log_};
    InputState input_{log_};
};

TEST_F(InputStateTest, EdgesLastOneFrameAndHeldStaysUntilRelease) {
    input_.SetKey(KeyCode::Space, true);
    EXPECT_EQ(Edge(KeyCode::Space), "-");  // nothing changes before the frame samples it
    std::string frames;
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 3) input_.SetKey(KeyCode::Space, false);
        if (frame == 1) input_.SetKey(KeyCode::Space, true);  // key repeat: no new edge
        input_.BeginFrame(kFrame);
        frames += Edge(KeyCode::Space);
    }
    // Frame by frame: the press, the ignored repeat, still held, the release, then idle.
    EXPECT_EQ(frames, "DHHU-");
}

TEST_F(InputStateTest, ChangesBetweenTwoFramesAreNeverLost) {
    input_.SetKey(KeyCode::A, true);
    input_.SetKey(KeyCode::A, false);
    input_.SetKey(KeyCode::E, true);
    input_.SetKey(KeyCode::E, false);
    // Three changes before a single frame. Each frame applies one of them per key and leaves the
    // rest queued, so E reads D, U, D and then H once the queue is empty.
    input_.SetKey(KeyCode::E, true);
    input_.SetMouseButton(1, true);
    input_.SetMouseButton(1, false);
    std::string a;
    std::string e;
    std::string mouse;
    for (int frame = 0; frame < 4; ++frame) {
        input_.BeginFrame(kFrame);
        a += Edge(KeyCode::A);
        e += Edge(KeyCode::E);
        // Held also shows as "-" here, as this string tracks edges only.
        mouse += input_.GetMouseButtonDown(1) ? "D" : (input_.GetMouseButtonUp(1) ? "U" : "-");
    }
    EXPECT_EQ(a, "DU--");
    EXPECT_EQ(e, "DUDH");
    EXPECT_EQ(mouse, "DU--");
}

TEST_F(InputStateTest, AFloodOfChangesIsBoundedAndEndsInTheLastState) {
    // The last index, 1000, is even, so the final change is a press.
    for (int i = 0; i < 1001; ++i)
        input_.SetKey(KeyCode::Z, i % 2 == 0);  // last: down
    int frames = 0;
    // Runs until the first frame without an edge, meaning the backlog is used up. Replaying one
    // change per frame would need about 1001 frames, so staying under 20 proves the queue is
    // capped, and the held state proves the cap still keeps the last change. The limit of 100 ends
    // the loop if it never settles.
    while (frames < 100) {
        input_.BeginFrame(kFrame);
        ++frames;
        if (!input_.GetKeyDown(KeyCode::Z) && !input_.GetKeyUp(KeyCode::Z)) break;
    }
    EXPECT_LT(frames, 20);
    EXPECT_TRUE(input_.GetKey(KeyCode::Z));
}

TEST_F(InputStateTest, MouseButtonsAreTheMouseKeyCodes) {
    input_.SetMouseButton(0, true);
    input_.SetKey(KeyCode::Mouse2, true);
    input_.SetMouseButton(42, true);
    input_.SetMouseButton(42, true);
    input_.SetMouseButton(-1, true);
    input_.BeginFrame(kFrame);
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    EXPECT_TRUE(input_.GetKey(KeyCode::Mouse0));
    EXPECT_TRUE(input_.GetMouseButton(2));
    EXPECT_FALSE(input_.GetMouseButton(42));
    EXPECT_FALSE(input_.GetMouseButton(-1));
    // Button 42 was set twice but warns once, and -1 adds the second warning; the getters add none
    // for the same buttons.
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 2u);  // once per unknown button
    EXPECT_TRUE(input_.anyKey());
    EXPECT_TRUE(input_.anyKeyDown());
    input_.BeginFrame(kFrame);
    EXPECT_TRUE(input_.anyKey());
    // The buttons are still held, but their down edges ended with the previous frame.
    EXPECT_FALSE(input_.anyKeyDown());
}

TEST_F(InputStateTest, MouseAxesAreTheFramesMovementScaled) {
    input_.SetMousePosition({320.0f, 40.0f});
    input_.AddMouseDelta({10.0f, -4.0f});
    input_.AddMouseDelta({5.0f, 0.0f});
    input_.AddMouseDelta({std::numeric_limits<float>::quiet_NaN(), 0.0f});  // ignored
    // Still zero, because movement is gathered until BeginFrame publishes it.
    EXPECT_EQ(input_.GetAxis("Mouse X"), 0.0f);
    input_.BeginFrame(kFrame);
    // The deltas of one frame add up before scaling: (10 + 5) x 0.1 = 1.5, and for Y (-4 + 0) x
    // 0.1 = -0.4. Had the NaN been added, the sum would be NaN too.
    EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(input_.GetAxisRaw("Mouse Y"), -0.4f);
    EXPECT_EQ(input_.mousePosition(), (Vector3{320.0f, 40.0f, 0.0f}));
    input_.BeginFrame(kFrame);
    // Movement belongs to one frame and drops to zero in the next, while the position stays until
    // it is set again.
    EXPECT_EQ(input_.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input_.mousePosition(), (Vector3{320.0f, 40.0f, 0.0f}));
}

TEST_F(InputStateTest, MovementAxesSmoothTowardTheKeysAndSnapWhenReversing) {
    input_.SetKey(KeyCode::D, true);
    std::vector<float> smooth;
    std::vector<float> raw;
    auto frame = [&] {
        input_.BeginFrame(kFrame);
        smooth.push_back(input_.GetAxis("Horizontal"));
        raw.push_back(input_.GetAxisRaw("Horizontal"));
    };
    for (int i = 0; i < 5; ++i)
        frame();  // 0.3 per frame up to 1
    input_.SetKey(KeyCode::D, false);
    // The release of D and the press of the left arrow land in the same frame, and both keys feed
    // the same axis.
    input_.SetKey(KeyCode::LeftArrow, true);
    frame();  // reversing: from 0, not from 1
    input_.SetKey(KeyCode::LeftArrow, false);
    frame();
    frame();

    // The fourth step would reach 1.2 and is clamped to 1. The reversal restarts at 0 and gives
    // -0.3 at once, where a plain slide from 1 would give 0.7. After the release the value returns
    // to 0 in one step and doesn't overshoot.
    const std::vector<float> expectedSmooth{0.3f, 0.6f, 0.9f, 1.0f, 1.0f, -0.3f, 0.0f, 0.0f};
    const std::vector<float> expectedRaw{1, 1, 1, 1, 1, -1, 0, 0};
    ASSERT_EQ(smooth.size(), expectedSmooth.size());
    // Compared with a tolerance because repeated float steps of 0.3 don't add up exactly; the raw
    // values are whole numbers and compare exactly.
    for (std::size_t i = 0; i < smooth.size(); ++i)
        EXPECT_NEAR(smooth[i], expectedSmooth[i], 1e-5f) << i;
    EXPECT_EQ(raw, expectedRaw);

    // Opposite keys cancel; a bad clock does not poison the axis.
    input_.SetKey(KeyCode::W, true);
    input_.SetKey(KeyCode::DownArrow, true);
    input_.BeginFrame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(input_.GetAxis("Vertical"), 0.0f);
}

TEST_F(InputStateTest, OverridesWinWhileSetAndUnknownAxesWarnOnce) {
    input_.SetKey(KeyCode::RightArrow, true);
    input_.BeginFrame(kFrame);
    input_.SetAxisValue("Horizontal", -0.5f);
    // The override hides the held right arrow for both getters, and clearing it brings the key's
    // value back, all within one frame.
    EXPECT_EQ(input_.GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), -0.5f);
    input_.ClearAxisValue("Horizontal");
    EXPECT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);

    // Setting a value is enough to make a new axis name known, so reading it doesn't warn.
    input_.SetAxisValue("Throttle", 0.25f);
    EXPECT_EQ(input_.GetAxis("Throttle"), 0.25f);
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 0u);

    EXPECT_EQ(input_.GetAxis("Fire9"), 0.0f);
    EXPECT_EQ(input_.GetAxisRaw("Fire9"), 0.0f);
    EXPECT_EQ(input_.GetAxis("horizontal"), 0.0f);  // names are exact
    // Fire9 was read through both getters but warns once; the lower-case "horizontal" is the
    // second unknown name.
    EXPECT_EQ(capture_.Count(LogLevel::Warning), 2u);
    EXPECT_EQ(capture_.Count("Fire9"), 1u);
}

TEST_F(InputStateTest, CursorLockAndUnknownKeyCodes) {
    input_.SetCursorLocked(true);
    EXPECT_TRUE(input_.cursorLocked());
    // Far outside the key table, so both the setter and the getters have to check the range before
    // using it as an index.
    const auto bogus = static_cast<KeyCode>(100000);
    input_.SetKey(bogus, true);
    input_.SetKey(KeyCode::None, true);
    input_.BeginFrame(kFrame);
    EXPECT_FALSE(input_.GetKey(bogus));
    EXPECT_FALSE(input_.GetKeyDown(KeyCode::None));
    EXPECT_FALSE(input_.anyKey());
}

TEST(KeyCodeTest, NamesRoundTrip) {
    for (int i = 0; i < kKeyCodeCount; ++i) {
        const auto key = static_cast<KeyCode>(i);
        // This holds only if each code has a name of its own; two codes sharing one would map back
        // to the same key.
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::Escape), "Escape");
    EXPECT_STREQ(KeyCodeName(KeyCode::Alpha1), "Alpha1");
    EXPECT_STREQ(KeyCodeName(KeyCode::Mouse0), "Mouse0");
    EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(-3)), "None");
    EXPECT_EQ(KeyCodeFromName("space"), KeyCode::Space);
    // An unknown or empty name gives nullopt rather than KeyCode::None, so callers can tell a bad
    // name from the real "None".
    EXPECT_EQ(KeyCodeFromName("Spacebar"), std::nullopt);
    EXPECT_EQ(KeyCodeFromName(""), std::nullopt);
}

}  // namespace
}  // namespace ff
