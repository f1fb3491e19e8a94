#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

bool ActiveSelf(HeadlessWorld& w, const char* path) {
    GameObject* go = w.Find(path);
    return go != nullptr && go->activeSelf();
}

bool TargetsActive(HeadlessWorld& w, bool active) {
    return ActiveSelf(w, "/T1") == active && ActiveSelf(w, "/T2") == active;
}

void SetTargetsActive(HeadlessWorld& w, bool active) {
    w.Find("/T1")->SetActive(active);
    w.Find("/T2")->SetActive(active);
}

// The renderers are switched, and their objects stay active.
bool MeshesShown(HeadlessWorld& w, bool shown) {
    for (const char* path : {"/T1", "/T2"}) {
        auto* mesh = w.Get<SkinnedMeshRenderer>(path);
        if (mesh == nullptr || mesh->enabled() != shown || !ActiveSelf(w, path)) return false;
    }
    return true;
}

// One member of the family: what it is given, when it starts and what its action looks like.
struct Member {
    const char* name;
    const char* type;
    std::string fields;  // with the member's delay, where it has one
    float delay;
    bool eachActivation;  // starts on each activation, or once before the first frame
    bool targetsActive;   // the targets before the action
    bool meshesShown;     // the targets' renderers before the action
    std::function<bool(HeadlessWorld&)> acted;
    std::function<void(HeadlessWorld&)> undo;  // puts things back as they were; none when it cannot be
};

constexpr const char* kTargets = R"(["/T1", "/T2"])";

std::vector<Member> Members(float delay) {
    const std::string d = std::to_string(delay);
    const auto targets = [](bool active) { return [active](HeadlessWorld& w) { return TargetsActive(w, active); }; };
    const auto resetTargets = [](bool active) { return [active](HeadlessWorld& w) { SetTargetsActive(w, active); }; };
    const auto meshes = [](bool shown) { return [shown](HeadlessWorld& w) { return MeshesShown(w, shown); }; };
    const auto resetMeshes = [](bool shown) {
        return [shown](HeadlessWorld& w) {
            w.Get<SkinnedMeshRenderer>("/T1")->SetEnabled(shown);
            w.Get<SkinnedMeshRenderer>("/T2")->SetEnabled(shown);
        };
    };
    return {
        {"AutoActive Active", "AutoActive", R"("activeStatus": "Active", "TargetObj": )" + std::string(kTargets) +
                                                R"(, "Delay": )" + d,
         delay, true, false, true, targets(true), resetTargets(false)},
        {"AutoActive DeActive", "AutoActive",
         R"("activeStatus": "DeActive", "TargetObj": )" + std::string(kTargets) + R"(, "Delay": )" + d, delay, true,
         true, true, targets(false), resetTargets(true)},
        {"AutoSkinnedMesh Active", "AutoSkinnedMesh",
         R"("activeStatus": "Active", "TargetObj": )" + std::string(kTargets) + R"(, "Delay": )" + d, delay, true,
         true, false, meshes(true), resetMeshes(false)},
        {"AutoSkinnedMesh DeActive", "AutoSkinnedMesh",
         R"("activeStatus": "DeActive", "TargetObj": )" + std::string(kTargets) + R"(, "Delay": )" + d, delay, true,
         true, true, meshes(false), resetMeshes(true)},
        {"SetActiveStatusMultiObj DeActive", "SetActiveStatusMultiObj",
         R"("activeStatus": "DeActive", "Delay": )" + d + R"(, "Obj": )" + kTargets, delay, true, true, true,
         targets(false), resetTargets(true)},
        {"SetActiveStatusMultiObj Active", "SetActiveStatusMultiObj",
         R"("activeStatus": "Active", "Delay": )" + d + R"(, "Obj": )" + kTargets, delay, true, false, true,
         targets(true), resetTargets(false)},
        {"SetActiveStatus DeActive", "SetActiveStatus", R"("activeStatus": "DeActive", "Delay": )" + d, delay,
         true, true, true, [](HeadlessWorld& w) { return !ActiveSelf(w, "/Switch"); },
         [](HeadlessWorld&) {}},  // activating the switch again is all it takes
        {"AutoDeActiveObjects", "AutoDeActiveObjects", R"("ObjectsToActive": )" + std::string(kTargets) +
                                                           R"(, "Delay": )" + d,
         delay, true, true, true, targets(false), resetTargets(true)},
        {"AutoActiveObjects", "AutoActiveObjects", R"("ObjectsToActive": )" + std::string(kTargets) +
                                                       R"(, "Delay": )" + d,
         delay, false, false, true, targets(true), resetTargets(false)},
    };
}

// The two members whose wait is fixed.
std::vector<Member> FixedMembers() {
    const auto gone = [](HeadlessWorld& w) { return w.Find("/Switch") == nullptr; };
    return {{"AutoDestroy", "AutoDestroy", "", 3, false, true, true, gone, nullptr},
            {"Destroy", "Destroy", "", 2, false, true, true, gone, nullptr}};
}

std::vector<Member> Family(float delay) {
    std::vector<Member> all = Members(delay);
    for (Member& m : FixedMembers())
        all.push_back(std::move(m));
    return all;
}

std::string Scene(const Member& m) {
    const std::string active = m.targetsActive ? "true" : "false";
    const std::string shown = m.meshesShown ? "true" : "false";
    const std::string target = R"(, "active": )" + active +
                               R"(, "components": [{"type": "SkinnedMeshRenderer", "fields": {"enabled": )" +
                               shown + "}}]}";
    return std::string(R"({"objects": [{"name": "Switch", "components": [{"type": ")") + m.type +
           R"(", "fields": {)" + m.fields + R"(}}]}, {"name": "T1")" + target + R"(, {"name": "T2")" + target + "]}";
}

struct ActivatorWorld : HeadlessWorld {
    explicit ActivatorWorld(const Member& m) {
        AddScene("ActivatorTest", Scene(m));
        EXPECT_TRUE(Load("ActivatorTest")) << errors();
    }
};

// The rule the whole family shares: the wait runs in scaled game time from the activation
// (here: the scene's load) and ends on the frame that reaches it, not a frame before.
TEST(TimedActivatorsTest, EachActsOnTheFrameItsDelayOfGameTimeRunsOut) {
    for (const Member& m : Family(2)) {
        SCOPED_TRACE(m.name);
        ActivatorWorld w(m);
        EXPECT_FALSE(m.acted(w));
        w.RunFor(m.delay - 0.02);
        EXPECT_FALSE(m.acted(w));
        w.Step();
        EXPECT_TRUE(m.acted(w));
        EXPECT_EQ(w.errors(), "");
    }
}

// A paused game stands still: no wait runs down at time scale 0, and on resuming it waits
// out the whole delay.
TEST(TimedActivatorsTest, NoWaitRunsDownWhileTheGameIsPaused) {
    for (const Member& m : Family(2)) {
        SCOPED_TRACE(m.name);
        ActivatorWorld w(m);
        Time::SetTimeScale(0);
        w.RunFor(30);
        EXPECT_FALSE(m.acted(w));
        Time::SetTimeScale(1);
        w.RunFor(m.delay - 0.02);
        EXPECT_FALSE(m.acted(w));
        w.Step();
        EXPECT_TRUE(m.acted(w));
    }
}

// A delay of 0 still acts on a later frame than the activation: the load's frame shows the
// targets as they were.
TEST(TimedActivatorsTest, ADelayOfZeroActsOnTheNextFrame) {
    for (const Member& m : Members(0)) {
        SCOPED_TRACE(m.name);
        ActivatorWorld w(m);
        EXPECT_FALSE(m.acted(w));
        w.Step();
        EXPECT_TRUE(m.acted(w));
    }
}

// Switching the activator's object off ends its wait. Those that start on each activation
// wait in full from the next one, and act again each time; those that start before the
// first frame act once in the object's life, or never if their wait was cut.
TEST(TimedActivatorsTest, DeactivationEndsTheWaitAndOnlyPerActivationMembersStartAgain) {
    for (const Member& m : Family(2)) {
        SCOPED_TRACE(m.name);
        ActivatorWorld w(m);
        GameObject* self = w.Find("/Switch");
        w.RunFor(1);
        self->SetActive(false);
        w.RunFor(1.5);
        self->SetActive(true);
        w.RunFor(m.delay - 0.02);
        EXPECT_FALSE(m.acted(w));
        w.Step();
        EXPECT_EQ(m.acted(w), m.eachActivation);
        if (!m.eachActivation || !m.undo) continue;

        m.undo(w);
        self->SetActive(false);
        self->SetActive(true);
        EXPECT_FALSE(m.acted(w));
        w.RunFor(m.delay);
        EXPECT_TRUE(m.acted(w));
    }
}

TEST(TimedActivatorsTest, ObjectsStartedBeforeTheFirstFrameActOnceInTheirLife) {
    Member m = Members(1).back();
    ASSERT_STREQ(m.type, "AutoActiveObjects");
    ActivatorWorld w(m);
    w.RunFor(1);
    ASSERT_TRUE(m.acted(w));
    m.undo(w);
    w.Find("/Switch")->SetActive(false);
    w.Find("/Switch")->SetActive(true);
    w.RunFor(5);
    EXPECT_FALSE(m.acted(w));
}

// Bad lists cost nothing but a line: an empty list does nothing, an empty entry is named and
// the others still switch.
TEST(TimedActivatorsTest, EmptyListsDoNothingAndEmptyEntriesAreSkipped) {
    HeadlessWorld w;
    w.AddScene("ListsTest", R"({"objects": [
      {"name": "None", "components": [{"type": "AutoActive", "fields": {"activeStatus": "DeActive", "Delay": 0.5}},
                                      {"type": "AutoDeActiveObjects", "fields": {"Delay": 0.5}}]},
      {"name": "Holes", "components": [{"type": "SetActiveStatusMultiObj",
                                        "fields": {"activeStatus": "DeActive", "Delay": 0.5, "Obj": [null, "/T1"]}}]},
      {"name": "T1"}]})");
    ASSERT_TRUE(w.Load("ListsTest")) << w.errors();
    w.RunFor(1);
    EXPECT_FALSE(ActiveSelf(w, "/T1"));
    EXPECT_TRUE(ActiveSelf(w, "/None"));
    EXPECT_EQ(w.log().Count("Obj[0] is empty"), 1u);
    EXPECT_EQ(w.errors(), "");
}

// Showing an object that already shows changes nothing.
TEST(TimedActivatorsTest, SetActiveStatusActiveLeavesAShownObjectAsItIs) {
    HeadlessWorld w;
    w.AddScene("ShownTest", R"({"objects": [{"name": "Switch", "components": [
      {"type": "SetActiveStatus", "fields": {"activeStatus": "Active", "Delay": 0.5}}]}]})");
    ASSERT_TRUE(w.Load("ShownTest")) << w.errors();
    w.RunFor(1);
    EXPECT_TRUE(ActiveSelf(w, "/Switch"));
    EXPECT_EQ(w.errors(), "");
}

// AutoTimeScale does not wait, so it works from a paused game; a negative scale is refused.
TEST(TimedActivatorsTest, AutoTimeScaleSetsTheScaleBeforeTheFirstFrameEvenWhenPaused) {
    HeadlessWorld w;
    w.AddScene("ScaleTest", R"({"objects": [{"name": "Slow", "components": [
      {"type": "AutoTimeScale", "fields": {"TimeScale": 0.25}}]}]})");
    w.AddScene("BadScaleTest", R"({"objects": [{"name": "Bad", "components": [
      {"type": "AutoTimeScale", "fields": {"TimeScale": -1}}]}]})");
    Time::SetTimeScale(0);
    ASSERT_TRUE(w.Load("ScaleTest")) << w.errors();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    ASSERT_TRUE(w.Load("BadScaleTest")) << w.errors();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_EQ(w.log().Count("time scale -1"), 1u);
}

}  // namespace
}  // namespace ff::game
