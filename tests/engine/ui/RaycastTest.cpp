/*
 * Checks which graphic a screen point hits and which button a press and release there clicks. The
 * overlap and click tests share one scene of widgets on two canvases; the click tests also hook a
 * recording listener to its buttons before they send pointer events or call Press. The points in
 * the tests follow from the offsets in that scene: the screen is 540 x 960 with y going up, so an
 * offset of (0, -300) from the centre is the point (270, 180). Moving a widget means working these
 * points out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// The returned JSON object has no closing brace, so that a caller can add keys such as "children"
// before closing it. The extra text lands in the component list after the button and must start
// with a comma.
std::string Widget(const std::string& name, const std::string& rect, const std::string& extra = "",
                   const std::string& imageFields = "{}", const std::string& buttonFields = "{}") {
    return R"({"name": ")" + name + R"(", "components": [)" + rect + R"(, {"type": "Image", "fields": )" +
           imageFields + R"(}, {"type": "Button", "fields": )" + buttonFields + "}" + extra + "]";
}

// The popup canvas comes first in the file but sorts above the menu.
std::string OverlapScene() {
    // Play spans x 170 to 370 and y 130 to 230, and Locked covers only its middle, x 220 to 320:
    // (270, 180) meets both, while (360, 200) misses Locked. Hidden drops Widget's opening brace
    // with substr(1), because "active" has already opened that object. Background has no
    // RectTransform and fills the canvas, so it is what remains when a point's widget is skipped.
    return R"({"objects": [
        {"name": "Popup", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [)" +
           Widget("Locked", CentredRect(0, -300, 100, 100), "", "{}", R"({"interactable": false})") +
           R"(}, )" + Widget("Dialog", CentredRect(0, 300, 200, 200)) + R"(}]},
        {"name": "Menu", "components": [{"type": "Canvas"}], "children": [
            {"name": "Background", "components": [{"type": "Image"}]}, )" +
           Widget("Play", CentredRect(0, -300, 200, 100)) +
           R"(, "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"raycastTarget": false}}]}]}, )" +
           Widget("Under", CentredRect(0, 0, 100, 100)) + "}, " +
           Widget("Over", CentredRect(0, 0, 100, 100)) + R"(}, {"active": false, )" +
           Widget("Hidden", CentredRect(200, -150, 100, 100)).substr(1) + "}, " +
           Widget("Ghost", CentredRect(200, 300, 100, 100), "", R"({"enabled": false})") + "}, " +
           Widget("Glass", CentredRect(-200, 300, 100, 100),
                  R"(, {"type": "CanvasGroup", "fields": {"blocksRaycasts": false}})") +
           "}, " + Widget("Deaf", CentredRect(-200, -150, 100, 100), "", R"({"raycastTarget": false})") +
           R"(}]}]})";
}

// Records which buttons clicked, by object name.
std::vector<std::string>& RecordClicks(UiWorld& w) {
    // The list is static, so the listeners reach it without a capture and the returned reference
    // stays valid after the call. Each call empties it, which keeps an earlier test's clicks out.
    static std::vector<std::string> clicks;
    clicks.clear();
    for (Button* b : w.world().FindObjectsOfType<Button>(true)) {
        std::string name = b->gameObject().name();
        b->AddListener([name] { clicks.push_back(name); });
    }
    return clicks;
}

struct Hit {
    const char* label;
    Vector2 point;
    const char* topmost;
    const char* clicked;  // "" when the click does nothing
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Hit;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const Hit& h, std::ostream* os) {
    *os << h.label;
}

class RaycastTest : public ::testing::TestWithParam<Hit> {};

TEST_P(RaycastTest, TopmostGraphicTakesTheClick) {
    const Hit& h = GetParam();
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(OverlapScene()));
    std::vector<std::string>& clicks = RecordClicks(w);

    std::vector<Graphic*> hits = w.events().RaycastAll(h.point);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->gameObject().name(), h.topmost);
    w.Click(h.point);
    std::vector<std::string> expected;
    // An empty name leaves the expected list empty, so a click that should not happen, as on
    // Locked at (270, 180), fails the test too.
    if (*h.clicked != '\0') expected.push_back(h.clicked);
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(w.errors(), "");
}

const Hit kHits[] = {
    {"LaterSiblingAboveEarlier", {270, 480}, "Over", "Over"},
    {"NonInteractableOnTopSwallows", {270, 180}, "Locked", ""},
    {"LabelPassesToItsButton", {360, 200}, "Play", "Play"},
    {"HigherSortingOrderCanvas", {270, 780}, "Dialog", "Dialog"},
    {"InactiveObjectSkipped", {470, 330}, "Background", ""},
    {"DisabledGraphicSkipped", {470, 780}, "Background", ""},
    {"GroupThatBlocksNothingSkipped", {70, 780}, "Background", ""},
    {"NotARaycastTargetSkipped", {70, 330}, "Background", ""},
    {"EmptyPanelTakesNoClick", {5, 5}, "Background", ""},
};

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Overlaps, RaycastTest, ::testing::ValuesIn(kHits),
                         [](const auto& c) { return std::string(c.param.label); });

std::vector<std::string> Names(const std::vector<Graphic*>& hits) {
    std::vector<std::string> out;
    for (Graphic* g : hits)
        out.push_back(g->gameObject().name());
    return out;
}

TEST(RaycastAllTest, ListsEveryHitTopmostFirstAndFollowsSortingOrder) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(OverlapScene()));
    EXPECT_EQ(Names(w.events().RaycastAll({270, 480})),
              (std::vector<std::string>{"Over", "Under", "Background"}));
    EXPECT_EQ(Names(w.events().RaycastAll({270, 180})),
              (std::vector<std::string>{"Locked", "Play", "Background"}));

    // Below the menu, the popup no longer covers the play button.
    w.Get<Canvas>("/Popup")->sortingOrder = -1;
    // The canvas order outranks the order within a canvas: even the menu's full-size Background
    // now comes before Locked.
    EXPECT_EQ(Names(w.events().RaycastAll({270, 180})),
              (std::vector<std::string>{"Play", "Background", "Locked"}));
    // A disabled canvas is neither drawn nor hit.
    w.Get<Canvas>("/Menu")->SetEnabled(false);
    EXPECT_EQ(Names(w.events().RaycastAll({270, 180})), (std::vector<std::string>{"Locked"}));
    EXPECT_TRUE(w.events().RaycastAll({-10, 480}).empty());
}

// A canvas inside another lays out and sorts as part of it; disabling it hides its branch.
TEST(RaycastAllTest, NestedCanvasIsPartOfItsRoot) {
    UiWorld w;
    w.SetScreen(1080, 1920);
    ASSERT_TRUE(w.LoadScene(R"({"objects": [{"name": "Root", "components": [{"type": "Canvas"}], "children": [
        {"name": "Inner", "components": [{"type": "Canvas", "fields": {"sortingOrder": 9,
            "referenceResolution": [100, 100]}}], "children": [
            {"name": "Icon", "components": [)" +
                            CentredRect(0, 0, 100, 100) + R"(, {"type": "Image"}]}]}]}]})"));
    Canvas* inner = w.Get<Canvas>("/Root/Inner");
    EXPECT_FALSE(inner->isRootCanvas());
    // The inner canvas's own 100 x 100 reference would give 10.8 or more on this screen. The
    // expected 2 is the root's scale, which makes the 100 unit icon 200 pixels wide, starting at
    // 540 - 100 = 440.
    EXPECT_FLOAT_EQ(inner->scale(), 2);
    EXPECT_EQ(w.Get<Image>("/Root/Inner/Icon")->screenRect(), (Rect{440, 860, 200, 200}));
    EXPECT_EQ(Names(w.events().RaycastAll({540, 960})), (std::vector<std::string>{"Icon"}));
    inner->SetEnabled(false);
    EXPECT_TRUE(w.events().RaycastAll({540, 960}).empty());
}

TEST(ClickTest, ClicksOnlyWhenReleasedOverTheWidgetPressed) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(OverlapScene()));
    std::vector<std::string>& clicks = RecordClicks(w);
    UiEvents& e = w.events();

    e.PointerDown({360, 200});
    e.PointerUp({270, 780});  // released over the dialog
    e.PointerDown({360, 200});
    e.PointerMove({200, 150});
    e.PointerUp({200, 150});  // moved but still on the play button (its label)
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));

    // Locked while held: the release does nothing.
    e.PointerDown({360, 200});
    w.Get<Button>("/Menu/Play")->interactable = false;
    e.PointerUp({360, 200});
    EXPECT_EQ(clicks.size(), 1u);
    // The press is forgotten even when its release clicks nothing, so it cannot pair with a later
    // release.
    EXPECT_EQ(e.pressed(), nullptr);

    // A release with no press before it is ignored.
    e.PointerUp({270, 480});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST(ClickTest, EventSystemClicksFromTheMouse) {
    UiWorld w;
    std::string scene = OverlapScene();
    // The first '[' opens the object list, so the new object lands at its front, and its trailing
    // comma separates it from Popup.
    scene.insert(scene.find('[') + 1, R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},)");
    ASSERT_TRUE(w.LoadScene(scene));
    std::vector<std::string>& clicks = RecordClicks(w);

    w.SetMouse({270, 480});
    w.MouseButton(0, true);
    w.Step();
    // The press only marks the button as pressed; the click comes with the release, one Step
    // later.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(w.events().pressed(), w.Get<Button>("/Menu/Over"));
    w.MouseButton(0, false);
    w.Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
    // The event system is asked once per frame however many call it.
    w.events().ProcessInput(w.world().input());
    EXPECT_EQ(clicks.size(), 1u);
}

TEST(ClickTest, PressFromCodeRespectsInteractableAndActive) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(OverlapScene()));
    std::vector<std::string>& clicks = RecordClicks(w);
    // Press returns whether it clicked: Locked is not interactable and Hidden is inactive, so both
    // give false and reach no listener.
    EXPECT_TRUE(w.Get<Button>("/Menu/Play")->Press());
    EXPECT_FALSE(w.Get<Button>("/Popup/Locked")->Press());
    EXPECT_FALSE(w.Get<Button>("/Menu/Hidden")->Press());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

}  // namespace
}  // namespace ff
