/*
 * Checks how exceptions thrown from behaviours' callbacks reach the log without flooding it. A
 * fault's first occurrence writes an error line, repeats are only counted, and warnings report
 * those counts every few seconds and at shutdown. The test behaviours throw while a test steps the
 * world, and Tally adds the logged lines up again.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "CoreTestSupport.h"

namespace ff {
namespace {

// Throws `fault` from Update while it is set; the second kind from FixedUpdate too.
struct Faulty : Behaviour {
    const char* fault = "bad value";
    void Update() override { Fail(); }
    void Fail() const {
        // Null switches the fault off, so a test can end a run of faults and keep the behaviour.
        if (fault != nullptr) throw std::runtime_error(fault);
    }
};
struct FaultyInSteps : Faulty {
    void FixedUpdate() override { Fail(); }
};

// The count of each logged line's fault: 1 for its error line, plus what its warnings add.
std::map<std::string, long> Tally(const LogCapture& log) {
    std::map<std::string, long> tally;
    for (const LogEntry& e : log.entries()) {
        if (e.level == LogLevel::Error) {
            ++tally[e.message];
        } else if (e.level == LogLevel::Warning) {
            // A warning is expected to end like " (9 more times over 0.9 s)". The search runs from
            // the right, so brackets inside the message survive, and the text before the tail is
            // the same key as that of the error line.
            const std::size_t open = e.message.rfind(" (");
            tally[e.message.substr(0, open)] += std::stol(e.message.substr(open + 2));
        }
    }
    return tally;
}

TEST(CallbackFaultTest, AFaultEveryFrameIsLoggedOnceAndCountedEveryFewSecondsAndAtShutdown) {
    test::CoreWorld w;
    w.world.CreateGameObject("A")->AddComponent<FaultyInSteps>();
    w.world.CreateGameObject("B")->AddComponent<FaultyInSteps>();
    w.Step(0.02, 600);  // 12 s, a fixed step a frame
    EXPECT_EQ(w.log.Count(LogLevel::Error), 4u) << "one line per behaviour and callback";
    EXPECT_EQ(w.log.Count(LogLevel::Warning), 8u) << "counted at 5 s and at 10 s";
    // Shutdown writes out the repeats of the last 2 s, one warning for each of the four faults.
    // The first line and all repeats then come to 1 + 599 = 600.
    w.world.Shutdown();
    EXPECT_EQ(w.log.Count(LogLevel::Warning), 12u);
    const std::map<std::string, long> expected{
        {"FixedUpdate of FaultyInSteps on '/A': bad value", 600},
        {"FixedUpdate of FaultyInSteps on '/B': bad value", 600},
        {"Update of FaultyInSteps on '/A': bad value", 600},
        {"Update of FaultyInSteps on '/B': bad value", 600},
    };
    EXPECT_EQ(Tally(w.log), expected) << "nothing lost, nothing counted twice";
}

TEST(CallbackFaultTest, ANewMessageIsLoggedAtOnceAndAFaultThatStoppedIsLoggedAfreshWhenItReturns) {
    test::CoreWorld w;
    auto* faulty = w.world.CreateGameObject("A")->AddComponent<Faulty>();
    faulty->fault = "first";
    w.Step(0.1, 10);
    faulty->fault = "second";
    w.Step(0.1, 10);
    EXPECT_EQ(w.log.Count("Update of Faulty on '/A': first"), 1u);
    EXPECT_EQ(w.log.Count("Update of Faulty on '/A': second"), 1u);

    faulty->fault = nullptr;
    w.Step(0.1, 70);  // long enough to be forgotten
    // Ten frames make one error line and 9 repeats; the 0.9 s runs from the first throw to the
    // tenth.
    EXPECT_EQ(w.log.Count(LogLevel::Warning), 2u) << "each one's 9 repeats, counted once";
    EXPECT_TRUE(w.log.Contains("Update of Faulty on '/A': first (9 more times over 0.9 s)"));
    faulty->fault = "second";
    w.Step(0.1);
    EXPECT_EQ(w.log.Count(LogLevel::Error), 3u) << "back after a pause: logged in full again";
}

}  // namespace
}  // namespace ff
