#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "game/camera/AutoMoveAndRotate.h"
#include "game/camera/CustomInputForATV.h"
#include "game/camera/LookWithMouse.h"
#include "game/camera/TouchControl.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// A model on a turntable (its spinner turns it 30 degrees a second) seen by a level camera.
struct TurntableWorld {
    HeadlessWorld w;
    TouchControl* touch = nullptr;
    AutoMoveAndRotate* spinner = nullptr;

    TurntableWorld() {
        w.AddScene("Turntable", R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Model", "components": [{"type": "TouchControl"},
                {"type": "AutoMoveAndRotate", "fields": {"rotateDegreesPerSecond": [0, 30, 0]}}]}]})");
        EXPECT_TRUE(w.Load("Turntable")) << w.errors();
        touch = w.Get<TouchControl>("/Model");
        spinner = w.Get<AutoMoveAndRotate>("/Model");
    }
    float yaw() { return w.Find("/Model")->transform().eulerAngles().y; }
    // A frame in which the held pointer moved `dx` pixels (a tenth of that on "Mouse X").
    void Frame(float dx) {
        w.world().input().AddMouseDelta({dx, 0});
        w.Step(0.02);
    }
    // The engine's calls for a press on the model that drags it.
    void Press() {
        w.MouseButton(0, true);
        touch->OnMouseDown();
        touch->OnMouseDrag();
    }
    void Release() {
        w.MouseButton(0, false);
        touch->OnMouseUp();
    }
};

// The drag turns the model a degree per unit of "Mouse X" each frame, against the pointer.
// Let go while moving, it coasts on at the last speed, dying out; let go after holding the
// finger still, it hands over almost no spin.
TEST(TouchControlTest, ADragSpinsTheModelAndOnlyAMovingReleaseLeavesItCoasting) {
    for (bool stillAtTheEnd : {false, true}) {
        SCOPED_TRACE(stillAtTheEnd);
        TurntableWorld t;
        t.Press();
        const float before = t.yaw();
        for (int i = 0; i < 10; ++i) t.Frame(10);
        EXPECT_NEAR(math::DeltaAngle(before, t.yaw()), -10, 1e-3f);
        EXPECT_FALSE(t.spinner->enabled());
        if (stillAtTheEnd) {
            for (int i = 0; i < 3; ++i) t.Frame(0);
        }
        t.Release();
        t.w.Step(0.02);
        EXPECT_FALSE(t.touch->dragging());
        if (stillAtTheEnd) {
            EXPECT_NEAR(t.touch->spin().x, 0, 1e-3f);
        } else {
            EXPECT_NEAR(t.touch->spin().x, -0.98f, 1e-3f);  // the drag's speed, one step decayed
            const float released = t.yaw();
            t.w.Step(0.02, 50);
            EXPECT_LT(math::DeltaAngle(released, t.yaw()), -25);  // coasting on
            EXPECT_GT(t.touch->spin().x, -0.4f);                    // and slowing
        }
    }
}

// The spinner comes back 4 s after a release; a touch in between puts it off until 4 s after
// the next release.
TEST(TouchControlTest, TheSpinnerResumesFourSecondsAfterTheLastRelease) {
    TurntableWorld t;
    t.Press();
    t.Release();
    t.w.RunFor(3);
    EXPECT_FALSE(t.spinner->enabled());
    t.Press();
    t.w.RunFor(0.5);
    t.Release();
    t.w.RunFor(3.9);
    EXPECT_FALSE(t.spinner->enabled());
    t.w.RunFor(0.2);
    EXPECT_TRUE(t.spinner->enabled());
    const float before = t.yaw();
    t.w.RunFor(1);
    EXPECT_NEAR(math::DeltaAngle(before, t.yaw()), 30, 0.5f);
}

// Pitch follows "Mouse Y" against it and never leaves +-90 degrees; yaw turns the body about
// its own up; the cursor is locked from the first frame.
TEST(LookWithMouseTest, PitchIsHeldWithinNinetyDegreesAndTheBodyYaws) {
    HeadlessWorld w;
    w.AddScene("Look", R"({"objects": [{"name": "Body", "rotation": [0, 0, 30], "children": [
        {"name": "Eyes", "components": [{"type": "LookWithMouse", "fields": {"playerBody": "/Body"}}]}]}]})");
    ASSERT_TRUE(w.Load("Look")) << w.errors();
    EXPECT_TRUE(w.world().input().cursorLocked());
    auto& look = *w.Get<LookWithMouse>("/Body/Eyes");
    struct Move {
        Vector2 pixels;  // a tenth of this on the axes
        float pitch;
    };
    for (const Move& m : {Move{{0, 200}, -20}, Move{{0, 5000}, -90}, Move{{0, -400}, -50},
                          Move{{0, -1e6f}, 90}, Move{{50, 0}, 90}}) {
        w.world().input().AddMouseDelta(m.pixels);
        w.Step();
        EXPECT_NEAR(look.pitch(), m.pitch, 1e-3f);
        EXPECT_LT(Quaternion::Angle(w.Find("/Body/Eyes")->transform().localRotation(),
                                    Quaternion::Euler(m.pitch, 0, 0)),
                  0.01f);
    }
    // 5 units of "Mouse X" turned the body 5 degrees about its own (tilted) up.
    EXPECT_LT(Quaternion::Angle(w.Find("/Body")->transform().rotation(),
                                Quaternion::Euler(0, 0, 30) * Quaternion::Euler(0, 5, 0)),
              0.01f);
    EXPECT_EQ(w.errors(), "");

    // Without a body the pitch still works; the fault is logged once.
    look.playerBody = nullptr;
    w.world().input().AddMouseDelta({0, 100});
    w.Step(0.02, 20);
    EXPECT_NEAR(look.pitch(), 80, 1e-3f);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 1u) << w.errors();
}

// A button puts the object it names back at the start point; a call with nothing to move
// is refused in the log.
TEST(CustomInputForATVTest, RepositionPutsTheGivenObjectAtTheStartPoint) {
    HeadlessWorld w;
    w.AddScene("Reset", R"({"objects": [
        {"name": "Start", "position": [3, 1, -2]},
        {"name": "Cart", "position": [40, 7, 9]},
        {"name": "Reset", "components": [{"type": "CustomInputForATV", "fields": {"StartPosition": "/Start"}},
            {"type": "Button", "fields": {"onClick": [{"target": "/Reset", "component": "CustomInputForATV",
                "operation": "OnReposition", "argument": "Object", "objectValue": "/Cart"}]}}]}]})");
    ASSERT_TRUE(w.Load("Reset")) << w.errors();
    EXPECT_TRUE(w.Get<Button>("/Reset")->Press());
    EXPECT_EQ(w.Find("/Cart")->transform().position(), (Vector3{3, 1, -2}));

    w.Get<CustomInputForATV>("/Reset")->OnReposition(nullptr);
    EXPECT_TRUE(w.log().Contains("OnReposition was given no object")) << w.errors();
}

}  // namespace
}  // namespace ff::game
