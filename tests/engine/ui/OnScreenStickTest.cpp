#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/OnScreenStick.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// A 200 x 200 stick with a knob in the middle of a 1080 x 1920 screen: the canvas (made for
// 540 x 960) draws two pixels a unit, so a full push is 50 units = 100 pixels from the centre.
struct StickWorld : UiWorld {
    OnScreenStick* stick = nullptr;
    RectTransform* knob = nullptr;
    const Vector2 centre{540, 960};

    explicit StickWorld(const std::string& range = "50") {
        SetScreen(1080, 1920);
        LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Stick", "components": [)" +
                  CentredRect(0, 0, 200, 200) + R"(, {"type": "Image"},
                {"type": "OnScreenStick", "fields": {"knob": "/Canvas/Stick/Knob", "movementRange": )" +
                  range + R"(}}],
             "children": [{"name": "Knob", "components": [)" +
                  CentredRect(0, 0, 90, 90) + R"(, {"type": "Image"}]}]}]}]})");
        stick = Get<OnScreenStick>("/Canvas/Stick");
        knob = Get<RectTransform>("/Canvas/Stick/Knob");
    }
    Vector2 axes() {
        return {world().input().GetAxis("Horizontal"), world().input().GetAxis("Vertical")};
    }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// Pressed on the knob and dragged about, the stick drives both axes by the pointer's offset
// over the range, never more than a full push; the knob follows within the range. Let go, the
// axes are the keyboard's again and the knob is back in the middle.
TEST(OnScreenStickTest, PressAndDragDriveTheAxesClampedToTheRangeAndReleaseHandsThemBack) {
    StickWorld w;
    ASSERT_NE(w.stick, nullptr);
    w.events().PointerDown(w.centre + Vector2{40, 0});
    EXPECT_TRUE(w.stick->isHeld());
    ExpectNear(w.axes(), {0.4f, 0});
    struct Drag {
        Vector2 offset;  // pixels from the centre
        Vector2 axes;
    };
    for (const Drag& d : {Drag{{0, 100}, {0, 1}}, Drag{{-30, -40}, {-0.3f, -0.4f}},
                          Drag{{300, 400}, {0.6f, 0.8f}},  // far out, even off the stick: a full push
                          Drag{{0, 0}, {0, 0}}, Drag{{0, -1000}, {0, -1}}}) {
        SCOPED_TRACE(d.offset.y);
        w.events().PointerMove(w.centre + d.offset);
        ExpectNear(w.axes(), d.axes);
        ExpectNear(w.stick->value(), d.axes);
        ExpectNear(w.knob->anchoredPosition, d.axes * 50);
    }
    // The raw axes say the same; a bad point changes nothing.
    EXPECT_NEAR(w.world().input().GetAxisRaw("Vertical"), -1, 1e-4f);
    w.events().PointerMove({std::nanf(""), 0});
    ExpectNear(w.axes(), {0, -1});

    w.events().PointerUp(w.centre + Vector2{500, 0});
    EXPECT_FALSE(w.stick->isHeld());
    ExpectNear(w.axes(), {0, 0});
    ExpectNear(w.knob->anchoredPosition, {0, 0});
    w.Press(KeyCode::D);
    w.Step(1);
    EXPECT_EQ(w.world().input().GetAxisRaw("Horizontal"), 1);
}

// Hidden while held (a dialog over the HUD), the stick lets go: the player must not walk on.
TEST(OnScreenStickTest, HiddenWhileHeldItLetsGoOfTheAxes) {
    StickWorld w;
    w.events().PointerDown(w.centre + Vector2{0, 100});
    ExpectNear(w.axes(), {0, 1});
    w.Find("/Canvas/Stick")->SetActive(false);
    ExpectNear(w.axes(), {0, 0});
    EXPECT_FALSE(w.stick->isHeld());
}

TEST(OnScreenStickTest, ARangeThatIsNotPositiveRefusesTheScene) {
    for (const char* range : {"0", "-5"}) {
        SCOPED_TRACE(range);
        HeadlessWorld w(UiWorldOptions());
        w.AddScene("Ui", std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Stick", "components": [{"type": "OnScreenStick", "fields": {"movementRange": )") +
                             range + "}}]}]}]}");
        EXPECT_FALSE(w.Load("Ui"));
        EXPECT_TRUE(w.log().Contains("field 'movementRange': must be a positive number")) << w.errors();
    }
}

}  // namespace
}  // namespace ff
