/*
 * Checks the test harness itself, which the other data tests lean on. A HeadlessWorld becomes the
 * current world when it is made, takes scenes from an asset folder or from inline text, finds
 * objects by path and moves time on only in steps that the test asks for. The tests go from
 * loading and finding, through the build list, to frames, input and network state.
 */
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/engine/data/DataTestTypes.h"

namespace ff {
namespace {

TEST(HeadlessWorldTest, DefaultAssetFolderIsTheRepositorys) {
    EXPECT_TRUE(std::filesystem::is_regular_file(HeadlessWorld::DefaultAssetRoot() / "build.json"))
        << HeadlessWorld::DefaultAssetRoot();
}

TEST(HeadlessWorldTest, LoadsAFileSceneAndFindsObjectsInactiveOnesToo) {
    HeadlessWorld w(TestAssets());
    EXPECT_EQ(World::CurrentOrNull(), &w.world());
    ASSERT_TRUE(w.Load("Fixture")) << w.errors();
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    ASSERT_NE(w.Find("/Root"), nullptr);
    EXPECT_EQ(w.Find("/Root")->tag(), "Respawn");
    ASSERT_NE(w.Find("/Root/Child"), nullptr);
    // A bare name finds the same object as its full path does.
    EXPECT_EQ(w.Find("Child"), w.Find("/Root/Child"));
    // The child is inactive, so the two finds above also show that the search does not pass over
    // inactive objects.
    EXPECT_FALSE(w.Find("/Root/Child")->activeInHierarchy());
    EXPECT_EQ(w.Find("/Root/Nope"), nullptr);
    EXPECT_EQ(w.Find("/Nope"), nullptr);
    EXPECT_FALSE(w.Load("NotInTheBuildList"));
}

TEST(HeadlessWorldTest, InlineSceneJoinsTheBuildList) {
    HeadlessWorld w(TestAssets());
    w.AddScene("Inline", R"({"objects": [{"name": "A"}]})");
    EXPECT_EQ(w.world().scenes().buildList(), (std::vector<std::string>{"Fixture", "Inline"}));
    ASSERT_TRUE(w.Load("Inline")) << w.errors();
    // Build indices count from 0: Fixture holds 0 and the added scene takes 1.
    EXPECT_EQ(w.world().activeScene().buildIndex(), 1);
    // Loading the same scene again is a new load.
    GameObject* first = w.Find("/A");
    ASSERT_TRUE(w.Load("Inline")) << w.errors();
    EXPECT_NE(w.Find("/A"), nullptr);
    EXPECT_NE(w.Find("/A"), first);
}

TEST(HeadlessWorldTest, RunForStepsWholeFramesAndInputReachesTheGame) {
    HeadlessWorld w(TestAssets());
    int before = w.world().time().frameCount();
    w.RunFor(1.0);
    // One second gives 50 frames, so a frame of the harness lasts 0.02 seconds.
    EXPECT_EQ(w.world().time().frameCount() - before, 50);
    w.Press(KeyCode::Space);
    // Key changes are followed by a Step before they are read, so the game meets them as part of a
    // frame; the reachability set below is read back without one.
    w.Step();
    EXPECT_TRUE(w.world().input().GetKeyDown(KeyCode::Space));
    w.Release(KeyCode::Space);
    w.Step();
    EXPECT_FALSE(w.world().input().GetKey(KeyCode::Space));
    w.SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(w.world().app().internetReachability(), NetworkReachability::NotReachable);
}

}  // namespace
}  // namespace ff
