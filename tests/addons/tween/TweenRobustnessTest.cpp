#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addons/tween/TweenSystem.h"
#include "addons/tween/Tweens.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/platform/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Callbacks that end the tween calling them, or destroy what it works on.
class TweenReentryTest : public ::testing::Test {
protected:
    HeadlessWorld w{{.loadLibraries = false}};
    GameObject* box = w.world().CreateGameObject("ReentryBox");
    Transform& t = box->transform();
    std::vector<std::string> trace;
};

TEST_F(TweenReentryTest, ACallbackThatFinishesItsOwnTweenCompletesItOnce) {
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
    w.Step(0.1);
    EXPECT_EQ(t.localPosition().x, 4);
    EXPECT_EQ(t.localScale().y, 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"updated", "completed", "started", "scaled"}));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    w.Step(0.1, 3);
    EXPECT_EQ(trace.size(), 4u);
}

// A setter that finishes its own tween once past a threshold: the end value it is then given
// is past the threshold too.
TEST_F(TweenReentryTest, ASetterThatFinishesItsOwnTweenEndsIt) {
    std::vector<float> written;
    Tween self;
    self = Tweens::Float(
               *box, [] { return 0.0f; },
               [&](float v) {
                   written.push_back(v);
                   if (v > 0.5f) self.Finish();
               },
               1, 1)
               .SetEase(Ease::Linear)
               .WhenCompleted([&] { trace.push_back("completed"); });
    w.Step(0.3, 3);
    EXPECT_FALSE(self.isActive());
    EXPECT_EQ(written.back(), 1);
    EXPECT_LE(written.size(), 5u);
    EXPECT_EQ(trace, std::vector<std::string>{"completed"});
}

TEST_F(TweenReentryTest, DestroyingTheTargetFromACallbackStopsItsWrites) {
    GameObject* other = w.world().CreateGameObject("ReentryOther");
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

// Tidies up its tweens as it goes, and starts one more, as game code does in OnDestroy.
class TweenTeardownProbe : public Behaviour {
public:
    void OnDestroy() override {
        Tweens::CancelAll(gameObject());
        Tweens::Scale(transform(), 3.0f, 1).WhenCompleted([this] { transform().SetLocalScale({}); });
    }
};

// Tweens of every kind still in flight when their world goes, with callbacks that would touch
// the objects; and a tween made while another world is current, which runs in its target's.
TEST(TweenTeardown, WorldsEndWithTweensInFlightAndKeepTheirOwn) {
    auto other = std::make_unique<HeadlessWorld>(HeadlessWorld::Options{.loadLibraries = false});
    GameObject* far = other->world().CreateGameObject("FarBox");
    Tween farTween;
    int calls = 0;
    {
        HeadlessWorld w{{.loadLibraries = false}};
        GameObject* box = w.world().CreateGameObject("TeardownBox");
        Camera* cam = box->AddComponent<Camera>();
        Image* img = w.world().CreateGameObject("TeardownImage")->AddComponent<Image>();
        Transform& t = box->transform();
        box->AddComponent<TweenTeardownProbe>();
        w.world().CreateGameObject("TeardownTidy")->AddComponent<TweenTeardownProbe>();
        Tweens::MoveLocal(t, {1, 2, 3}, 1).WhenCompleted([&] { ++calls; });
        Tweens::PunchScale(t, {1, 1, 1}, 1, 3, 0.5f).Loop(Tween::kForever);
        Tweens::FieldOfView(*cam, 30, 1).SetDelay(5).LinkTo(*img);
        Tweens::Fade(*img, 0, 1).WhenUpdated([&] { ++calls; }).Loop(3, LoopMode::Yoyo);
        Tweens::Float(
            *img, [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, 0, 2)
            .UseRealTime();
        farTween = Tweens::Scale(far->transform(), 2.0f, 0.5f).WhenCompleted([&] { ++calls; });
        w.Step(0.1, 3);
        EXPECT_EQ(calls, 3);                                           // the fade's updates
        EXPECT_EQ(far->transform().localScale(), (Vector3{1, 1, 1}));  // not this world's tween
        w.world().Destroy(box);
    }
    other->world().MakeCurrent();
    other->Step(0.25, 2);
    EXPECT_EQ(far->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(farTween.isActive());
    other.reset();
    farTween.Finish();
}

}  // namespace
}  // namespace ff
