#include <gtest/gtest.h>

#include <string>

#include "engine/core/Services.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

std::string Notice(const char* status, float delay) {
    return R"({"objects": [{"name": "Notice", "active": false, "components": [
        {"type": "SetActiveStatus", "fields": {"activeStatus": ")" +
           std::string(status) + R"(", "Delay": )" + std::to_string(delay) + "}}]}]}";
}

// A notice hides itself its delay after each activation: counted from the latest one, held
// while the game is paused, and never within the activation itself.
TEST(SetActiveStatusTest, HidesItsObjectTheDelayAfterEachActivation) {
    HeadlessWorld w;
    w.AddScene("Notice", Notice("DeActive", 2));
    ASSERT_TRUE(w.Load("Notice")) << w.errors();
    GameObject* notice = w.Find("/Notice");
    notice->SetActive(true);
    w.RunFor(1);
    notice->SetActive(false);
    notice->SetActive(true);
    w.RunFor(1.5);
    EXPECT_TRUE(notice->activeSelf());  // 2.5 s after the first, 1.5 s after the second
    Time::SetTimeScale(0);
    w.RunFor(5);
    EXPECT_TRUE(notice->activeSelf());
    Time::SetTimeScale(1);
    w.RunFor(0.52);
    EXPECT_FALSE(notice->activeSelf());

    HeadlessWorld at;
    at.AddScene("Notice", Notice("DeActive", 0));
    ASSERT_TRUE(at.Load("Notice"));
    GameObject* now = at.Find("/Notice");
    now->SetActive(true);
    EXPECT_TRUE(now->activeSelf());
    at.Step(0.02);
    EXPECT_FALSE(now->activeSelf());
}

}  // namespace
}  // namespace ff::game
