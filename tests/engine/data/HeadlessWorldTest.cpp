#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace ff {
namespace {

TEST(HeadlessWorldTest, LoadsTheBootSceneFromTheRepositoryAssets) {
    HeadlessWorld w;
    EXPECT_EQ(World::CurrentOrNull(), &w.world());
    ASSERT_TRUE(w.Load("00_Boot")) << w.errors();
    EXPECT_NE(w.Find("/Boot"), nullptr);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST(HeadlessWorldTest, InlineSceneJoinsTheBuildListAndFindSeesInactiveObjects) {
    HeadlessWorld w;
    w.AddScene("Inline", R"({"objects": [{"name": "A", "active": false, "children": [{"name": "B"}]}]})");
    EXPECT_EQ(w.world().scenes().buildList().back(), "Inline");
    ASSERT_TRUE(w.Load("Inline")) << w.errors();
    ASSERT_NE(w.Find("/A/B"), nullptr);
    EXPECT_EQ(w.Find("B"), w.Find("/A/B"));
    EXPECT_FALSE(w.Find("/A")->activeSelf());
    EXPECT_EQ(w.Find("/A/C"), nullptr);
}

TEST(HeadlessWorldTest, RunForStepsWholeFrames) {
    HeadlessWorld w;
    int before = w.world().time().frameCount();
    w.RunFor(1.0);
    EXPECT_EQ(w.world().time().frameCount() - before, 50);
}

}  // namespace
}  // namespace ff
