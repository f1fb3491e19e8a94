#include <gtest/gtest.h>

#include "engine/core/Services.h"
#include "engine/core/World.h"

namespace ff {
namespace {

// Lines are kept only while someone draws them, and each lasts its frame or its duration.
TEST(DebugDrawTest, LinesLastTheirFrameOrDurationAndOnlyWhenEnabled) {
    World world;
    world.MakeCurrent();
    auto& draw = world.GetSystem<DebugDraw>();

    Debug::DrawLine({0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(draw.lines().empty()) << "nobody draws: nothing is kept";

    draw.SetEnabled(true);
    Debug::DrawLine({0, 0, 0}, {1, 0, 0}, Color::red);
    Debug::DrawRay({0, 0, 0}, {0, 2, 0}, Color::yellow, 0.5f);
    ASSERT_EQ(draw.lines().size(), 2u);
    EXPECT_EQ(draw.lines()[1].to, (Vector3{0, 2, 0}));

    draw.EndFrame();
    ASSERT_EQ(draw.lines().size(), 1u) << "the one-frame line is gone after its frame";
    for (int i = 0; i < 5; ++i)
        world.Step(0.1);
    draw.EndFrame();
    EXPECT_TRUE(draw.lines().empty()) << "the 0.5 s line ends with its time";
}

}  // namespace
}  // namespace ff
