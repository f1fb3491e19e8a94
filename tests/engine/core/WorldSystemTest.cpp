#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/LogCapture.h"

namespace ff {
namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct LateSystem : WorldSystem {
    explicit LateSystem(World&) {}
    void AfterRoutines() override { Calls().push_back("late"); }
};

// Makes another system from inside its own hook, as a service that starts one lazily does.
struct MakerSystem : WorldSystem {
    explicit MakerSystem(World& w) : world(w) {}
    void AfterRoutines() override {
        Calls().push_back("maker");
        for (int i = 0; i < 3; ++i)
            world.GetSystem<LateSystem>();
    }
    World& world;
};

struct ThrowingSystem : WorldSystem {
    explicit ThrowingSystem(World&) {}
    void AfterRoutines() override { throw std::runtime_error("broken service"); }
};

TEST(WorldSystemTest, SystemMadeInsideAHookJoinsAtOnceAndAThrowingOneIsLogged) {
    Calls().clear();
    World world;
    LogCapture capture(world.log());
    world.GetSystem<ThrowingSystem>();
    world.GetSystem<MakerSystem>();

    world.Step(0.1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", "late"}));
    world.Step(0.1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", "late", "maker", "late"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "one error per frame, the frame goes on";
    EXPECT_TRUE(capture.Contains("broken service"));
}

}  // namespace
}  // namespace ff
