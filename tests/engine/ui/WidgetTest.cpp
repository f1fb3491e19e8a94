/*
 * Exercises sliders, toggles, canvas groups and images in small scenes that are written inline as
 * JSON and loaded into a fresh UiWorld. Input takes two routes: direct calls on a widget, and
 * simulated mouse moves and clicks that have to find the widget by its place on the screen.
 * Listeners collect what they hear in a vector or a counter, so a test can check the final state
 * as well as which changes were announced and in what order. The canvas centre lies at (270, 480),
 * and the expected rects and click points are derived from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// The children are pasted into a JSON array, so several objects must be joined by commas and none
// may trail. Widgets are then found under "/Canvas/". The EventSystem stands beside the canvas for
// the tests that use the mouse.
std::string InCanvas(const std::string& children) {
    return R"({"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

TEST(SliderTest, ClampsAndTellsOnlyOfChanges) {
    UiWorld w;
    // The scene's value lies outside its range: it is clamped without a notification.
    ASSERT_TRUE(w.LoadScene(InCanvas(R"({"name": "Volume", "components": [{"type": "Slider",
        "fields": {"minValue": 0, "maxValue": 10, "value": 15}}]})")));
    Slider* s = w.Get<Slider>("/Canvas/Volume");
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });
    EXPECT_EQ(s->value(), 10);

    // Each step is a value to set and the value expected afterwards. The slider starts at 10, so
    // 12 clamps to 10 and changes nothing; only -3 (to 0), 4.5 and infinity (to 10) alter it,
    // which gives the three notifications checked below.
    struct Step {
        float set;
        float value;
    };
    const Step steps[] = {{12, 10}, {10, 10},     {-3, 0},
                          {0, 0},   {4.5f, 4.5f}, {std::numeric_limits<float>::infinity(), 10}};
    for (const Step& st : steps) {
        s->SetValue(st.set);
        EXPECT_EQ(s->value(), st.value) << "after setting " << st.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{0, 4.5f, 10}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);

    s->SetValueWithoutNotify(2);
    EXPECT_EQ(s->value(), 2);
    // NaN is refused and the old value 2 stays, whereas infinity above was clamped to the end of
    // the range.
    s->SetValue(std::nanf(""));
    EXPECT_EQ(s->value(), 2);
    EXPECT_TRUE(w.log().Contains("refused to set the value to NaN"));

    s->wholeNumbers = true;
    // 6.6 rounds to 7. The listener hears the rounded value, and the silent 2 from before is
    // missing from its list.
    s->SetValue(6.6f);
    EXPECT_EQ(s->value(), 7);
    // A range written the wrong way round still bounds the value.
    s->minValue = 10;
    s->maxValue = 0;
    s->SetValue(-1);
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(heard, (std::vector<float>{0, 4.5f, 10, 7, 0}));
}

TEST(SliderTest, FollowsTheMouseAlongItsRectAndMovesItsFill) {
    UiWorld w;
    // 200 px wide at x 170..370, around y 480; the fill bar stretches with the value.
    ASSERT_TRUE(w.LoadScene(InCanvas(R"({"name": "Volume", "components": [)" + CentredRect(0, 0, 200, 40) +
                                     R"(, {"type": "Image"}, {"type": "Slider", "fields": {"maxValue": 10,
            "fillRect": "/Canvas/Volume/Fill"}}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0],
                "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image", "fields": {"raycastTarget": false}}]}]})")));
    Slider* s = w.Get<Slider>("/Canvas/Volume");
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });

    // The pointer is 50 px into a 200 px rect, a quarter of the way, so a range of 0 to 10 gives
    // 2.5. The mouse state is set first and takes effect in the Step that follows.
    w.SetMouse({220, 480});
    w.MouseButton(0, true);
    w.Step();
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    w.SetMouse({1000, 10});  // dragged far off: the value stops at the end
    w.Step();
    EXPECT_FLOAT_EQ(s->value(), 10);
    w.MouseButton(0, false);
    w.Step();
    // The left end would mean 0, so a slider still dragging after the release would add a third
    // entry to the list.
    w.SetMouse({170, 480});
    w.Step();  // moving without a press changes nothing
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 10}));

    // The fill follows a value set from code too: half the range puts the right anchor at 0.5, and
    // with a sizeDelta of 0 the bar is half of 200 px wide.
    s->SetValue(5);
    EXPECT_FLOAT_EQ(w.Get<RectTransform>("/Canvas/Volume/Fill")->anchorMax.x, 0.5f);
    EXPECT_FLOAT_EQ(w.Get<RectTransform>("/Canvas/Volume/Fill")->screenRect().width, 100);

    s->interactable = false;
    // This point would give 9.5 if the slider took input, so the 5 left over from before proves
    // that it was ignored.
    w.Click({360, 480});
    EXPECT_FLOAT_EQ(s->value(), 5);
}

TEST(ToggleTest, FlipsOnClickAndKeepsOneOnInAGroup) {
    UiWorld w;
    // Builds one toggle with a check mark as its child. The name is used for the object and again
    // inside the path of its graphic, so the two must stay the same. Both toggles name the same
    // group, which is what ties them together.
    auto toggle = [](const char* name, float dx, bool on) {
        return R"({"name": ")" + std::string(name) + R"(", "components": [)" + CentredRect(dx, 0, 100, 100) +
               R"(, {"type": "Image"}, {"type": "Toggle", "fields": {"isOn": )" + (on ? "true" : "false") +
               R"(, "group": "/Canvas/Group", "graphic": "/Canvas/)" + name +
               R"(/Check"}}], "children": [{"name": "Check", "components": [{"type": "Image"}]}]})";
    };
    ASSERT_TRUE(w.LoadScene(InCanvas(R"({"name": "Group", "components": [{"type": "ToggleGroup"}]}, )" +
                                     toggle("Left", -100, true) + ", " + toggle("Right", 100, false))));
    Toggle* left = w.Get<Toggle>("/Canvas/Left");
    Toggle* right = w.Get<Toggle>("/Canvas/Right");
    std::vector<std::string> heard;
    left->AddListener([&](bool on) { heard.push_back(std::string("Left:") + (on ? "on" : "off")); });
    right->AddListener([&](bool on) { heard.push_back(std::string("Right:") + (on ? "on" : "off")); });
    // The check marks show the scene's states from the start.
    EXPECT_TRUE(w.Get<Image>("/Canvas/Left/Check")->enabled());
    EXPECT_FALSE(w.Get<Image>("/Canvas/Right/Check")->enabled());

    // The right toggle is offset by 100 from the centre at 270, so 370 is its middle.
    w.Click({370, 480});  // on the check mark of the right toggle: it passes the click up
    EXPECT_TRUE(right->isOn());
    EXPECT_FALSE(left->isOn());
    // The order matters: the toggle that loses its place reports off before the new one reports
    // on.
    EXPECT_EQ(heard, (std::vector<std::string>{"Left:off", "Right:on"}));
    EXPECT_FALSE(w.Get<Image>("/Canvas/Left/Check")->enabled());

    // The group allows none off: clicking the one that is on keeps it on.
    EXPECT_TRUE(right->Press());
    EXPECT_TRUE(right->isOn());
    // Press() above counts as handled although the state stays, and setting a state that already
    // holds is silent, so the list keeps its two entries.
    right->SetIsOn(true);
    EXPECT_EQ(heard.size(), 2u);

    // With this allowed, the same press that was without effect before turns the last toggle off
    // and leaves the group with none on.
    w.Get<ToggleGroup>("/Canvas/Group")->allowSwitchOff = true;
    right->Press();
    EXPECT_FALSE(right->isOn());
    EXPECT_FALSE(w.Get<ToggleGroup>("/Canvas/Group")->anyTogglesOn());
    left->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"Left:off", "Right:on", "Right:off"}));
}

TEST(CanvasGroupTest, AlphasMultiplyAndLocksReachEveryWidgetBelow) {
    UiWorld w;
    // Fresh and Off sit 300 px above and below the centre with a height of 100, so neither covers
    // Play when the centre is clicked.
    ASSERT_TRUE(w.LoadScene(
        InCanvas(R"({"name": "Outer", "components": [{"type": "CanvasGroup",
            "fields": {"alpha": 0.5}}], "children": [
        {"name": "Inner", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
            {"name": "Play", "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.8]}},
                {"type": "Button"}]}]},
        {"name": "Fresh", "components": [)" +
                 CentredRect(0, 300, 100, 100) + R"(, {"type": "CanvasGroup", "fields": {"alpha": 0.9,
            "ignoreParentGroups": true}}, {"type": "Image"}]},
        {"name": "Off", "components": [)" +
                 CentredRect(0, -300, 100, 100) +
                 R"(, {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": false,
            "enabled": false}}, {"type": "Image"}, {"type": "Button"}]}]})")));
    Image* play = w.Get<Image>("/Canvas/Outer/Inner/Play");
    // The image's own 0.8 times the two groups' 0.5 and 0.5 gives 0.2. The product goes into the
    // draw colour only; the color field keeps its 0.8.
    EXPECT_FLOAT_EQ(play->drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(play->color.a, 0.8f);
    // Ignoring the parents drops Outer's 0.5, which would otherwise make this 0.45.
    EXPECT_FLOAT_EQ(w.Get<Image>("/Canvas/Outer/Fresh")->inheritedAlpha(), 0.9f);
    // A disabled group has no effect.
    EXPECT_FLOAT_EQ(w.Get<Image>("/Canvas/Outer/Off")->inheritedAlpha(), 0.5f);
    EXPECT_TRUE(w.Get<Button>("/Canvas/Outer/Off")->isInteractable());

    int clicks = 0;
    Button* button = w.Get<Button>("/Canvas/Outer/Inner/Play");
    button->AddListener([&] { ++clicks; });
    w.Click({270, 480});
    EXPECT_EQ(clicks, 1);

    // The lock sits two levels above the button, and it stops a direct Press() as well as a click.
    w.Get<CanvasGroup>("/Canvas/Outer")->interactable = false;
    EXPECT_FALSE(button->isInteractable());
    EXPECT_FALSE(button->Press());
    w.Click({270, 480});
    EXPECT_EQ(clicks, 1);
    // ... but a lower group may not unlock what a higher one locks.
    w.Get<CanvasGroup>("/Canvas/Outer/Inner")->interactable = true;
    EXPECT_FALSE(button->isInteractable());
}

TEST(ImageTest, NativeSizeFillAndAspect) {
    UiWorld w;
    // The sprite is registered before the scene whose images refer to it by id. Its 200 by 50 size
    // is the source of the native sizes and the 4:1 aspect below.
    ASSERT_TRUE(w.AddLibrary("library/ui.json", R"({"assets": [
        {"id": "sprites/Wide", "kind": "Sprite", "fields": {"size": [200, 50]}}]})")
                    .empty());
    ASSERT_TRUE(w.LoadScene(
        InCanvas(R"({"name": "Title", "components": [{"type": "RectTransform",
            "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"sprite": "sprites/Wide"}}]},
        {"name": "Bare", "components": [{"type": "Image", "fields": {"sprite": "sprites/Wide"}}]},
        {"name": "Bar", "components": [)" +
                 CentredRect(0, 0, 200, 20) +
                 R"(, {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.25}}]},
        {"name": "Logo", "components": [)" +
                 CentredRect(0, 0, 100, 100) +
                 R"(, {"type": "Image", "fields": {"sprite": "sprites/Wide", "preserveAspect": true}}]})")));
    Image* title = w.Get<Image>("/Canvas/Title");
    // The title was stretched over its parent; its native size replaces that by 200 by 50 around
    // the centre, so the corner is at 270 - 100 and 480 - 25.
    title->SetNativeSize();
    EXPECT_EQ(title->screenRect(), (Rect{170, 455, 200, 50}));
    // An image without a RectTransform gets one for its native size.
    Image* bare = w.Get<Image>("/Canvas/Bare");
    bare->SetNativeSize();
    ASSERT_NE(bare->rectTransform(), nullptr);
    EXPECT_EQ(bare->screenRect(), (Rect{170, 455, 200, 50}));

    Image* bar = w.Get<Image>("/Canvas/Bar");
    // A quarter of 200 px is 50, measured from the left edge at the default origin.
    EXPECT_EQ(bar->filledRect(), (Rect{170, 470, 50, 20}));
    bar->fillOrigin = 1;
    bar->fillAmount = 3;  // beyond the end counts as full
    EXPECT_EQ(bar->filledRect(), (Rect{170, 470, 200, 20}));
    // fillOrigin is still 1, so the half that is filled starts in the middle at 480 and reaches
    // the far edge at 490.
    bar->fillMethod = FillMethod::Vertical;
    bar->fillAmount = 0.5f;
    EXPECT_EQ(bar->filledRect(), (Rect{170, 480, 200, 10}));

    // A 4:1 sprite in a 100 by 100 rect is limited by the width: 100 by 25, centred, which leaves
    // 37.5 on either side of it from 430 to 530.
    EXPECT_EQ(w.Get<Image>("/Canvas/Logo")->drawRect(), (Rect{220, 467.5f, 100, 25}));

    // Without a sprite nothing changes.
    bar->SetNativeSize();
    EXPECT_EQ(bar->rectTransform()->sizeDelta, (Vector2{200, 20}));
}

}  // namespace
}  // namespace ff
