#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/PointerTrigger.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ff {
namespace {

// A fire button held down: 100 x 100 in the middle of the screen, telling the probe of the
// press and the release through one bool operation and through two fixed ones.
std::string FireButtonScene(const std::string& down, const std::string& up) {
    return R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fire", "components": [)" +
           CentredRect(0, 0, 100, 100) + R"(, {"type": "Image"}, {"type": "PointerTrigger", "fields": {
                "onPointerDown": [)" +
           down + R"(], "onPointerUp": [)" + up + R"(]}}]}]}]})";
}

std::string Call(const std::string& operation, const std::string& argument) {
    return R"({"target": "/Probe", "component": "UiProbe", "operation": ")" + operation + R"(", )" +
           argument + "}";
}

TEST(PointerTriggerTest, TellsThePressAndTheReleaseWhereverThePointerIsLetGo) {
    UiWorld w;
    const std::string dynamic = Call("TakeBool", R"("argument": "Dynamic")");
    ASSERT_TRUE(w.LoadScene(
        FireButtonScene(dynamic + ", " + Call("Ping", R"("argument": "None")"),
                        dynamic + ", " + Call("TakeBool", R"("argument": "Bool", "boolValue": true)"))));
    PointerTrigger* fire = w.Get<PointerTrigger>("/Canvas/Fire");
    std::vector<bool> heard;
    fire->AddListener([&](bool down) { heard.push_back(down); });

    w.SetMouse({270, 480});
    w.MouseButton(0, true);
    w.Step();
    EXPECT_TRUE(fire->isHeld());
    w.SetMouse({20, 20});  // dragged off the button while held: still held
    w.Step(0.02, 5);
    EXPECT_TRUE(fire->isHeld());
    w.MouseButton(0, false);
    w.Step();
    EXPECT_FALSE(fire->isHeld());
    EXPECT_EQ(w.probe().calls,
              (std::vector<std::string>{"TakeBool:true", "Ping", "TakeBool:false", "TakeBool:true"}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // A press outside it, or on it while locked, tells nothing.
    w.Click({20, 20});
    fire->interactable = false;
    w.Click({270, 480});
    EXPECT_EQ(heard.size(), 2u);
}

TEST(PointerTriggerTest, HiddenWhileHeldIsLetGoQuietly) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(FireButtonScene(Call("TakeBool", R"("argument": "Dynamic")"),
                                            Call("TakeBool", R"("argument": "Dynamic")"))));
    PointerTrigger* fire = w.Get<PointerTrigger>("/Canvas/Fire");
    w.events().PointerDown({270, 480});
    EXPECT_TRUE(fire->isHeld());
    w.Find("/Canvas")->SetActive(false);
    EXPECT_FALSE(fire->isHeld());
    w.events().PointerUp({270, 480});
    w.Find("/Canvas")->SetActive(true);
    EXPECT_EQ(w.probe().calls, std::vector<std::string>{"TakeBool:true"});
}

// Locked while held (the HUD's buttons switched off mid-press): the release still arrives, so
// the game stops firing; a button locked while pressed does not click.
TEST(PointerTriggerTest, LockedWhileHeldStillHearsTheRelease) {
    UiWorld w;
    ASSERT_TRUE(w.LoadScene(FireButtonScene(Call("TakeBool", R"("argument": "Dynamic")"),
                                            Call("TakeBool", R"("argument": "Dynamic")"))));
    PointerTrigger* fire = w.Get<PointerTrigger>("/Canvas/Fire");
    w.events().PointerDown({270, 480});
    fire->interactable = false;
    w.events().PointerUp({270, 480});
    EXPECT_FALSE(fire->isHeld());
    EXPECT_EQ(w.probe().calls, (std::vector<std::string>{"TakeBool:true", "TakeBool:false"}));
}

TEST(PointerTriggerTest, ABindingThatCannotTakeTheBoolRefusesTheScene) {
    UiWorld w;
    w.AddScene("Ui", FireButtonScene(Call("TakeInt", R"("argument": "Dynamic")"), ""));
    EXPECT_FALSE(w.Load("Ui"));
    EXPECT_TRUE(w.log().Contains(
        "field 'onPointerDown[0]': operation 'TakeInt' takes an int, but the event sends a bool"))
        << w.errors();
}

}  // namespace
}  // namespace ff
