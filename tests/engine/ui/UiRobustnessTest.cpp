/*
 * Tests events whose listeners or bindings act on the widgets involved: they set the value again,
 * destroy objects or call back in a loop. Each test loads a scene, starts the event from outside
 * and checks what was heard or what state is left. An object passed to Destroy stays usable until
 * the next Step, so the widget pointers the tests keep are used only before that Step; afterwards
 * a widget has to be looked up again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// Widgets whose own callbacks change, hide or destroy them while they are telling.
std::string Scene(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
           "]}]}";
}

// A binding that pulls the slider back below 0.5: every event carries its own value, to the
// bindings and the listeners alike.
TEST(UiReentryTest, ASliderSetFromItsOwnBindingTellsEachValueOnce) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(Scene(R"({"name": "Volume", "components": [{"type": "Slider", "fields": {
        "onValueChanged": [{"target": "/Canvas/Volume", "component": "Slider", "operation": "SetValue",
            "argument": "Float", "floatValue": 0.5}]}}]})")));
    Slider* s = w.Get<Slider>("/Canvas/Volume");
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });
    s->SetValue(0.8f);
    EXPECT_EQ(s->value(), 0.5f);
    // Bindings run before listeners. While the event for 0.8 is in its binding, the inner
    // SetValue(0.5) sends its own event to the end, so the listener hears 0.5 first and 0.8 after
    // it. The last value heard is therefore not the slider's current one. The inner event's
    // binding sets 0.5 once more, which changes nothing and tells nothing.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.8f}));
}

TEST(UiReentryTest, AButtonThatDestroysItselfWhenClickedFinishesTheClickAndTakesNoMore) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(Scene(R"({"name": "Close", "components": [)" + CentredRect(0, 0, 100, 100) +
                                  R"(, {"type": "Image"}, {"type": "Button"}]})")));
    Button* b = w.Get<Button>("/Canvas/Close");
    std::vector<std::string> heard;
    b->AddListener([&] {
        heard.push_back("first");
        w.world().Destroy(w.Find("/Canvas"));
        b->Press();  // already going: nothing
    });
    b->AddListener([&] { heard.push_back("second"); });
    w.Click({270, 480});
    w.events().PointerDown({270, 480});  // in the same frame: the button is going
    w.Step();
    // This release follows a press sent before the Step that removed the button, so no pressed
    // state may still lead to the destroyed object.
    w.events().PointerUp({270, 480});
    w.Click({270, 480});
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST(UiReentryTest, AToggleTurnedOffByItsGroupMayDestroyTheOthers) {
    UiWorld w;
    auto toggle = [](const char* name, bool on) {
        return R"({"name": ")" + std::string(name) +
               R"(", "components": [{"type": "Toggle", "fields": {"isOn": )" + (on ? "true" : "false") +
               R"(, "group": "/Canvas/Group"}}]})";
    };
    ASSERT_TRUE(
        w.LoadScene(Scene(R"({"name": "Group", "components": [{"type": "ToggleGroup"}]}, )" +
                          toggle("A", true) + ", " + toggle("B", false) + ", " + toggle("C", false))));
    Toggle* a = w.Get<Toggle>("/Canvas/A");
    Toggle* c = w.Get<Toggle>("/Canvas/C");
    a->AddListener([&](bool) {
        w.world().Destroy(w.Find("/Canvas/C"));
        w.world().Destroy(w.Find("/Canvas/Group"));
        // C and the group are both on their way out here, and c is still a valid pointer. Turning
        // C on must not switch B off, which is checked after the Step.
        c->SetIsOn(true);
    });
    // Turning B on makes the group turn A off, which runs the listener above in the middle of the
    // group's work.
    w.Get<Toggle>("/Canvas/B")->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    w.Step();
    EXPECT_EQ(w.Find("/Canvas/C"), nullptr);
    EXPECT_TRUE(w.Get<Toggle>("/Canvas/B")->isOn());
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// Scene data that loops: a button bound to its own Press, and two toggles that press each
// other. Each is cut at a fixed depth with a logged error instead of running out of stack.
TEST(UiReentryTest, WidgetsBoundInALoopAreCutOff) {
    UiWorld w;
    auto press = [](const char* target, const char* type) {
        return R"({"target": ")" + std::string(target) + R"(", "component": ")" + type +
               R"(", "operation": "Press"})";
    };
    ASSERT_TRUE(w.LoadScene(
        R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]}, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)"
        R"({"name": "Again", "components": [{"type": "Button", "fields": {"onClick": [{"target": "/Probe", "component": "UiProbe", "operation": "Ping"}, )" +
        press("/Canvas/Again", "Button") +
        R"(]}}]}, )"
        R"({"name": "Left", "components": [{"type": "Toggle", "fields": {"onValueChanged": [)" +
        press("/Canvas/Right", "Toggle") +
        R"(]}}]}, )"
        R"({"name": "Right", "components": [{"type": "Toggle", "fields": {"onValueChanged": [)" +
        press("/Canvas/Left", "Toggle") + R"(]}}]}]}]})"));
    EXPECT_TRUE(w.Get<Button>("/Canvas/Again")->Press());
    // Ping is bound ahead of the button's own Press, so each level of the loop records one call
    // and the count equals the depth reached.
    EXPECT_EQ(w.probe().calls.size(), static_cast<std::size_t>(UiListeners<>::kMaxDepth));
    // The loop is reported once, not again at each level as the calls return, and the outermost
    // Press still gives true.
    EXPECT_EQ(w.log().Count("onClick calls itself back in a loop"), 1u) << w.errors();
    EXPECT_TRUE(w.Get<Toggle>("/Canvas/Left")->Press());
    EXPECT_EQ(w.log().Count("onValueChanged calls itself back in a loop"), 1u) << w.errors();
}

}  // namespace
}  // namespace ff
