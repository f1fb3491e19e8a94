/*
 * Checks input scripts in two halves: the parser that turns text into timed events, and the replay
 * that feeds those events to a world frame by frame. Parser tests compare events, or the collected
 * error texts, with the lines given. Replay tests load a small scene with one button, call Feed
 * before each Step, and then read the world's input state and the button's click count. The frame
 * length is 0.1 s, so the times in the scripts decide which frame an event lands in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/ui/Button.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

using app::InputReplay;
using app::InputScript;
using app::ScriptEvent;
using Kind = ScriptEvent::Kind;

// The twelve lines of text give ten events, e[0] to e[9], because the comment line and the blank
// line give none. The input also mixes in a carriage return, a tab between words and a trailing
// comment.
TEST(InputScriptTest, ReadsEveryKindOfEventWithCommentsAndBlankLines) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse(
        "# opening the pause menu\n"
        "\n"
        "0.5 move 10 20\n"
        "1 down 30.5 40   # press\r\n"
        "1.25 up 30.5 40\n"
        "2.5 click /Canvas/Dialogs/Pause/Resume\n"
        "2.5 click 270 480\n"
        "3 key down Escape\n"
        "3.1\tkey up escape\n"
        "4 tap Space\n"
        "5 click /Canvas/Pause  Dialog/Big Button   # names with spaces\n"
        "1e300 move -1e7 1e7\n",
        errors);
    // errors.front() is evaluated only when the check fails, when the parser is expected to have
    // left at least one error.
    ASSERT_TRUE(script) << errors.front();
    const std::vector<ScriptEvent>& e = script->events();
    ASSERT_EQ(e.size(), 10u);
    // The double space inside the path is kept, while the spaces before the trailing comment are
    // dropped.
    EXPECT_EQ(e[8].target, "/Canvas/Pause  Dialog/Big Button");
    EXPECT_DOUBLE_EQ(e[9].time, 1e300);
    EXPECT_EQ(e[0].kind, Kind::Move);
    EXPECT_EQ(e[0].line, 3);
    EXPECT_DOUBLE_EQ(e[1].time, 1);
    EXPECT_EQ(e[1].kind, Kind::Down);
    EXPECT_FLOAT_EQ(e[1].point.x, 30.5f);
    EXPECT_FLOAT_EQ(e[1].point.y, 40);
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[3].kind, Kind::Click);
    EXPECT_EQ(e[3].target, "/Canvas/Dialogs/Pause/Resume");
    EXPECT_EQ(e[4].kind, Kind::Click);
    // An empty target marks a click on a point; a click on an object carries its path there.
    EXPECT_TRUE(e[4].target.empty());
    EXPECT_FLOAT_EQ(e[4].point.x, 270);
    EXPECT_EQ(e[5].kind, Kind::KeyDown);
    EXPECT_EQ(e[5].key, KeyCode::Escape);
    EXPECT_EQ(e[6].kind, Kind::KeyUp);
    // The script wrote "escape" in lower case here, so key names are matched without regard to
    // case.
    EXPECT_EQ(e[6].key, KeyCode::Escape);
    EXPECT_EQ(e[7].kind, Kind::Tap);
    EXPECT_EQ(e[7].key, KeyCode::Space);
    EXPECT_EQ(e[7].line, 10);
}

// Each case pairs one bad line with a part of the message it must give. The numbers include values
// that a plain float conversion could let through, such as nan, -inf and 1e400.
TEST(InputScriptTest, BadLinesAreAllRefusedWithTheirNumbers) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"soon click /Canvas/Pause", "'soon' is not a time"},
        {"-1 move 1 2", "'-1' is not a time"},
        {"nan move 1 2", "'nan' is not a time"},
        {"2", "event is missing"},
        {"2 jump 1 2", "unknown event 'jump'"},
        {"2 move 1", "'move' takes X Y"},
        {"2 down 1 2 3", "'down' takes X Y"},
        {"2 up x 2", "'up' takes X Y"},
        {"2 move 1e300 2", "'move' takes X Y"},
        {"2 down 1 -inf", "'down' takes X Y"},
        {"1e400 move 1 2", "'1e400' is not a time"},
        {"2 click", "'click' takes an object path"},
        {"2 click Canvas/Pause", "'click' takes an object path"},
        {"2 key press Escape", "expected 'key down KEY'"},
        {"2 key down", "expected 'key down KEY'"},
        {"2 key up Esc", "unknown key 'Esc'"},
        {"2 tap", "expected 'tap KEY'"},
        {"2 tap None", "unknown key 'None'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Parse(std::string("# first\n0 move 1 1\n") + c.line, errors)) << c.line;
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(errors[0].rfind("line 3: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
    }

    // Every bad line is named, not only the first, and times may not go back.
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Parse("1 move 1 1\n0.5 move 1 1\n2 bogus\n3 tap A", errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "line 2: time 0.5 comes before the previous line's 1");
    EXPECT_EQ(errors[1].rfind("line 3: ", 0), 0u);
}

// A button in the middle of a 540 x 960 screen that counts its clicks.
class ReplayWorld : public HeadlessWorld {
public:
    // The button is 100 by 60 with its centre at (470, 880), so it covers x 420 to 520 and y 850
    // to 910. The Hidden object is there for the test of inactive targets.
    ReplayWorld() {
        AddScene("Replay", R"({"objects": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Pause", "components": [
                    {"type": "RectTransform", "fields": {"sizeDelta": [100, 60], "anchoredPosition": [200, 400]}},
                    {"type": "Image"}, {"type": "Button"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
        EXPECT_TRUE(Load("Replay"));
        Get<Button>("/Canvas/Pause")->AddListener([this] { ++clicks; });
    }
    // A frame of `dt` after the replay has fed what falls due by its end.
    void Frame(InputReplay& replay, double dt = 0.1) {
        // Feed must come before Step, so that the events are in the input state when the frame
        // runs. The limit is the time at the frame's end: with the clock at 0.2 and dt 0.1, events
        // up to 0.3 are due.
        replay.Feed(world(), static_cast<double>(world().time().realNowUs()) * 1e-6 + dt);
        Step(dt);
    }
    int clicks = 0;
};

// One click event spreads over two frames: pressed in the third, which ends at 0.3, and released
// in the fourth. The button counts the click on the release, so the count is still 0 after the
// press.
TEST(InputReplayTest, ClickOnAnObjectPressesItsCentreAndReleasesTheNextFrame) {
    ReplayWorld w;
    std::vector<std::string> errors;
    InputReplay replay(*InputScript::Parse("0.3 click /Canvas/Pause\n0.5 click 5 5", errors));
    w.Frame(replay);  // 0.1 .. 0.2: nothing due yet
    w.Frame(replay);
    EXPECT_FALSE(w.world().input().GetMouseButton(0));
    w.Frame(replay);  // reaches 0.3: pressed
    EXPECT_TRUE(w.world().input().GetMouseButtonDown(0));
    EXPECT_EQ(w.clicks, 0);
    // The centre of the rect: the screen's centre moved by the anchored position.
    Vector3 m = w.world().input().mousePosition();
    EXPECT_FLOAT_EQ(m.x, 270 + 200);
    EXPECT_FLOAT_EQ(m.y, 480 + 400);
    w.Frame(replay);
    EXPECT_TRUE(w.world().input().GetMouseButtonUp(0));
    EXPECT_EQ(w.clicks, 1);
    // A click beside the button does nothing to it.
    w.Frame(replay);
    // The click at 0.5 is pressed in the fifth frame and released in the sixth, so the script is
    // finished only after both.
    w.Frame(replay);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_TRUE(replay.finished());
}

// All three events are due at time 0 and so fall in one frame. A target that cannot be found costs
// only its own event: it is logged with its script line, and no press is sent.
TEST(InputReplayTest, AMissingOrInactiveTargetIsLoggedAndSkipped) {
    ReplayWorld w;
    std::vector<std::string> errors;
    InputReplay replay(
        *InputScript::Parse("0 click /Canvas/Nowhere\n0 click /Canvas/Hidden\n0 tap A", errors));
    w.Frame(replay);
    EXPECT_TRUE(w.log().Contains("input script line 1: no active object '/Canvas/Nowhere'"));
    EXPECT_TRUE(w.log().Contains("input script line 2: no active object '/Canvas/Hidden'"));
    EXPECT_FALSE(w.world().input().GetMouseButton(0));
    // The events after them still play.
    EXPECT_TRUE(w.world().input().GetKeyDown(KeyCode::A));
}

// Frames end at 0.1, 0.2 and so on. The events at 0.05 and 0.15 land in frames 1 and 2, the two at
// 0.35 in frame 4, and those at 0.45 and 0.55 in frames 5 and 6.
TEST(InputReplayTest, KeysAndPointerEventsArriveInTheFrameTheirTimeFallsIn) {
    ReplayWorld w;
    std::vector<std::string> errors;
    InputReplay replay(
        *InputScript::Parse("0.05 tap Escape\n"
                            "0.15 key down W\n"
                            "0.35 key up W\n"
                            "0.35 down 470 880\n"
                            "0.45 move 10 10\n"
                            "0.55 up 470 880",
                            errors));
    InputState& in = w.world().input();
    w.Frame(replay);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    w.Frame(replay);
    // The tap's release comes by itself one frame after its press, in the same frame as the
    // scripted W press.
    EXPECT_TRUE(in.GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::W));
    EXPECT_GT(in.GetAxisRaw("Vertical"), 0);
    w.Frame(replay);
    // No event falls in the third frame; W stays held because its release is not due until 0.35.
    EXPECT_TRUE(in.GetKey(KeyCode::W));
    w.Frame(replay);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::W));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    w.Frame(replay);
    // (10, 10) is well outside the button, while the mouse button is still down.
    EXPECT_FLOAT_EQ(in.mousePosition().x, 10);
    // Released back over the button after leaving it: still a click on the same widget.
    w.Frame(replay);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    EXPECT_EQ(w.clicks, 1);
}

}  // namespace
}  // namespace ff
