/*
 * Ends tweens, or destroys their targets, from inside the callbacks that those tweens are running.
 * Each test sets up its tweens, steps the world so that the callbacks fire during the tween pass,
 * and then checks the written values, the trace and the error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/tween/TweenSystem.h"
#include "addons/tween/Tweens.h"
#include "engine/core/Transform.h"
#include "engine/platform/LogCapture.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Callbacks that end the tween calling them, or destroy what it works on.
class TweenReentryTest : public ::testing::Test {
protected:
    // Members are built in this order and each needs the one before: the world makes the box, and
    // the box owns the transform that t refers to.
    HeadlessWorld w{{.loadLibraries = false}};
    GameObject* box = w.world().CreateGameObject("ReentryBox");
    Transform& t = box->transform();
    std::vector<std::string> trace;
};

TEST_F(TweenReentryTest, ACallbackThatFinishesItsOwnTweenCompletesItOnce) {
    // The handle is declared first because the callback captures it by reference; it is assigned
    // by the time a step runs the callback.
    Tween fromUpdate;
    fromUpdate = Tweens::MoveLocal(t, {4, 0, 0}, 1)
                     .WhenUpdated([&] {
                         trace.push_back("updated");
                         fromUpdate.Finish();
                     })
                     .WhenCompleted([&] { trace.push_back("completed"); });
    Tween fromStart;
    fromStart = Tweens::ScaleY(t, 3, 1)
                    .WhenStarted([&] {
                        trace.push_back("started");
                        fromStart.Finish();
                    })
                    .WhenCompleted([&] { trace.push_back("scaled"); });
    // One step covers only a tenth of each tween, so the end values 4 and 3 can come only from the
    // Finish calls.
    w.Step(0.1);
    EXPECT_EQ(t.localPosition().x, 4);
    EXPECT_EQ(t.localScale().y, 3);
    // The first tween runs through to its completion before the second one starts.
    EXPECT_EQ(trace, (std::vector<std::string>{"updated", "completed", "started", "scaled"}));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    w.Step(0.1, 3);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(TweenReentryTest, DestroyingTheTargetFromACallbackStopsItsWrites) {
    GameObject* other = w.world().CreateGameObject("ReentryOther");
    // This tween comes before the doomed one, so the other object is already destroyed when the
    // doomed tween would have its turn.
    Tweens::MoveLocal(t, {1, 0, 0}, 1).WhenStarted([&] { w.world().Destroy(other); });
    Tween doomed =
        Tweens::Scale(other->transform(), 5.0f, 1).WhenCompleted([&] { trace.push_back("never"); });
    Tween self;
    self = Tweens::ScaleX(t, 2, 0.5f).WhenUpdated([&] {
        w.world().Destroy(box);
        Tweens::FinishAll(*box);  // ends quietly: its target is going
    });
    w.Step(0.1, 10);
    EXPECT_FALSE(doomed.isActive());
    EXPECT_FALSE(self.isActive());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(w.world().GetSystem<TweenSystem>().activeCount(), 0u);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

}  // namespace
}  // namespace ff
