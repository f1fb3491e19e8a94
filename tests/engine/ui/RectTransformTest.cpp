/*
 * Checks how anchors, pivot, size and offset turn into a screen rectangle, and how the canvas
 * scale, a parent's scale and the screen size change it. Each test loads a small scene built as
 * JSON text and compares the resulting rectangles with numbers worked out by hand. A rectangle is
 * left, bottom, width and height in pixels, with y going up. Layouts and canvas scaling are driven
 * by tables, where a new case is one more row; the remaining tests cover nesting, placing by
 * screen point, rounding and resizing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// std::to_string writes plain decimals such as 0.250000, which JSON accepts, and drops whatever
// lies past the sixth decimal.
std::string V(Vector2 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + "]";
}

std::string RectJson(Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 size, Vector2 pos) {
    return R"({"type": "RectTransform", "fields": {"anchorMin": )" + V(aMin) + R"(, "anchorMax": )" +
           V(aMax) + R"(, "pivot": )" + V(pivot) + R"(, "sizeDelta": )" + V(size) +
           R"(, "anchoredPosition": )" + V(pos) + "}}";
}

// The expected values are exact while the layout runs in floats, so each component may be off by a
// thousandth of a pixel.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct Layout {
    const char* label;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;  // on a 540 x 960 canvas at scale 1
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.label;
}

class RectLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(RectLayoutTest, LandsWhereItsAnchorsAndPivotSay) {
    const Layout& l = GetParam();
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "components": [)" +
                            RectJson(l.anchorMin, l.anchorMax, l.pivot, l.sizeDelta, l.anchoredPosition) +
                            "]}]}]}"));
    ExpectRect(w.Get<RectTransform>("/Canvas/Panel")->screenRect(), l.expected);
}

const Layout kLayouts[] = {
    {"CentredDefault", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {220, 430, 100, 100}},
    {"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {50, 30}, {10, 20}, {10, 20, 50, 30}},
    {"TopRightCornerInset", {1, 1}, {1, 1}, {1, 1}, {40, 40}, {-5, -5}, {495, 915, 40, 40}},
    {"StretchWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20, 520, 920}},
    {"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0, 540, 80}},
    {"TopLeftPivotOffset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {10, -10}, {280, 420, 100, 50}},
    {"StretchedColumnOffset", {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, -100}, {20, 0}, {155, 50, 270, 860}},
};

INSTANTIATE_TEST_SUITE_P(Anchors, RectLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& c) { return std::string(c.param.label); });

// A parent's local scale scales its children about its pivot, offsets included.
TEST(RectTransformTest, ChildOfAScaledParentScalesWithIt) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "scale": [2, 2, 1], "components": [)" +
                            RectJson({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}) +
                            R"(], "children": [{"name": "Badge", "components": [)" +
                            RectJson({1, 1}, {1, 1}, {1, 1}, {20, 10}, {-5, 0}) + R"(]},
                {"name": "Fill", "components": [{"type": "Image"}]}]}]}]})"));
    // The 200 x 100 panel is centred on (270, 480) and doubles about that point, so it starts at
    // (270 - 200, 480 - 100).
    ExpectRect(w.Get<RectTransform>("/Canvas/Panel")->screenRect(), {70, 380, 400, 200});
    // The badge's top right corner lies 95 right of and 50 above the panel's pivot. Doubled, that
    // is the point (460, 580), and the doubled size of 40 x 20 puts the lower left corner at (420,
    // 560).
    ExpectRect(w.Get<RectTransform>("/Canvas/Panel/Badge")->screenRect(), {420, 560, 40, 20});
    // Without a RectTransform an object fills its parent.
    ExpectRect(w.Get<Image>("/Canvas/Panel/Fill")->screenRect(), {70, 380, 400, 200});
}

// A marker placed on a screen point inside a scaled, offset panel on a canvas scaled to a
// screen twice the reference: its pivot lands on the point whatever the anchors.
TEST(RectTransformTest, SetScreenPositionPutsThePivotOnThePoint) {
    UiWorld w;
    w.SetScreen(1080, 1920);
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Panel", "scale": [0.5, 0.5, 1], "components": [)" +
                            RectJson({0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {30, 10}) +
                            R"(], "children": [{"name": "Marker", "components": [)" +
                            RectJson({1, 0}, {1, 0}, {0.25f, 1}, {80, 40}, {0, 0}) + R"(]},
                {"name": "Flat", "scale": [0, 1, 1], "components": [{"type": "RectTransform"}], "children": [{"name": "Lost", "components": [)" +
                            RectJson({0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0}) + "]}]}]}]}]}"));
    RectTransform* marker = w.Get<RectTransform>("/Canvas/Panel/Marker");
    // The second point is a corner of the screen and the third lies outside it: the position is
    // not clamped to the screen.
    for (Vector2 p : {Vector2{100, 200}, Vector2{1080, 0}, Vector2{-50, 2500}}) {
        marker->SetScreenPosition(p);
        Rect r = marker->screenRect();
        // The marker's pivot is (0.25, 1), a quarter of the way along its top edge, so that spot
        // is compared with the point.
        EXPECT_NEAR(r.x + r.width * 0.25f, p.x, 1e-2f);
        EXPECT_NEAR(r.yMax(), p.y, 1e-2f);
        EXPECT_NEAR(r.width, 80, 1e-3f);  // 80 units at canvas scale 2 in a panel at 0.5
    }
    // Neither of the next two calls has an answer: the first point is not a number, and Lost sits
    // under Flat, whose x scale of 0 maps every x offset to the same screen x. Each call leaves
    // anchoredPosition alone and logs one message.
    Vector2 before = marker->anchoredPosition;
    marker->SetScreenPosition({std::nanf(""), 5});
    RectTransform* lost = w.Get<RectTransform>("/Canvas/Panel/Flat/Lost");
    lost->SetScreenPosition({10, 10});
    EXPECT_EQ(marker->anchoredPosition, before);
    EXPECT_EQ(lost->anchoredPosition, (Vector2{0, 0}));
    EXPECT_EQ(w.log().Count("it stays where it is"), 2u);
}

TEST(RectTransformTest, PixelRectRoundsEachEdge) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Dot", "components": [)" +
                            RectJson({0, 0}, {0, 0}, {0, 0}, {10.2f, 10.2f}, {0.4f, 0.6f}) + "]}]}]}"));
    RectTransform* rt = w.Get<RectTransform>("/Canvas/Dot");
    ExpectRect(rt->screenRect(), {0.4f, 0.6f, 10.2f, 10.2f});
    // Left 0.4 rounds to 0 and right 10.6 to 11, so the width is 11; bottom 0.6 rounds to 1 and
    // top 10.8 to 11, so the height is 10. Rounding the size itself would give 10 both ways.
    EXPECT_EQ(rt->pixelRect(), (Rect{0, 1, 11, 10}));
}

struct Scaling {
    const char* label;
    const char* canvasFields;
    int screenWidth, screenHeight;
    float scale;
    Rect widget;  // bottom-left widget: pivot 0, size 200 x 100, position 40, 40
};

void PrintTo(const Scaling& s, std::ostream* os) {
    *os << s.label;
}

class CanvasScalingTest : public ::testing::TestWithParam<Scaling> {};

TEST_P(CanvasScalingTest, ScalesTheLayoutWithTheScreen) {
    const Scaling& s = GetParam();
    UiWorld w;
    w.SetScreen(s.screenWidth, s.screenHeight);
    // canvasFields is a C string, so the literal before it has to be a std::string for + to
    // compile.
    ASSERT_TRUE(w.LoadScene(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "fields": )") + s.canvasFields +
                            R"(}], "children": [{"name": "Widget", "components": [)" +
                            RectJson({0, 0}, {0, 0}, {0, 0}, {200, 100}, {40, 40}) + "]}]}]}"));
    Canvas* canvas = w.Get<Canvas>("/Canvas");
    EXPECT_NEAR(canvas->scale(), s.scale, 1e-4f);
    // The canvas covers the whole screen at any scale; only what is laid out inside it grows or
    // shrinks.
    ExpectRect(canvas->screenRect(),
               {0, 0, static_cast<float>(s.screenWidth), static_cast<float>(s.screenHeight)});
    ExpectRect(w.Get<RectTransform>("/Canvas/Widget")->screenRect(), s.widget);
}

// A match of 0 scales by the width ratio alone, and 0.5 weighs width and height equally: on a 1080
// x 1080 screen that gives 1 against 0.75.
constexpr const char* kHalfMatch = R"({"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5})";
constexpr const char* kWidthMatch = R"({"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0})";

const Scaling kScalings[] = {
    {"HalfSizePhone", kHalfMatch, 540, 960, 0.5f, {20, 20, 100, 50}},
    // Width ratio 1, height ratio 0.5625: halfway in log space is 0.75.
    {"SquareScreenHalfMatch", kHalfMatch, 1080, 1080, 0.75f, {30, 30, 150, 75}},
    {"SquareScreenWidthMatch", kWidthMatch, 1080, 1080, 1.0f, {40, 40, 200, 100}},
    {"ConstantPixelSize",
     R"({"scaleMode": "ConstantPixelSize", "scaleFactor": 2})",
     1080,
     1080,
     2.0f,
     {80, 80, 400, 200}},
    {"BadReferenceFallsBackToOne",
     R"({"referenceResolution": [0, 1920]})",
     540,
     960,
     1.0f,
     {40, 40, 200, 100}},
};

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest, ::testing::ValuesIn(kScalings),
                         [](const auto& c) { return std::string(c.param.label); });

// The layout follows the screen size from one frame to the next.
TEST(RectTransformTest, FollowsAScreenResize) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "fields": )") + kHalfMatch +
                            R"(}], "children": [{"name": "Widget", "components": [)" +
                            RectJson({1, 1}, {1, 1}, {1, 1}, {200, 100}, {0, 0}) + "]}]}]}"));
    RectTransform* rt = w.Get<RectTransform>("/Canvas/Widget");
    // The screen is half the reference both ways, so the 200 x 100 widget takes 100 x 50 pixels in
    // the top right corner, from (540 - 100, 960 - 50).
    ExpectRect(rt->screenRect(), {440, 910, 100, 50});
    // No Step runs before the next check, so screenRect() has to follow the current screen size
    // when it is asked.
    w.SetScreen(1080, 1920);
    ExpectRect(rt->screenRect(), {880, 1820, 200, 100});
}

}  // namespace
}  // namespace ff
