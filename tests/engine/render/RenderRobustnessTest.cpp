#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSimulator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {

// Runs a test's action from LateUpdate, the phase just before the particle step.
class RenderAbuseProbe : public Behaviour {
    FF_CLASS(RenderAbuseProbe, Behaviour)
public:
    std::function<void(RenderAbuseProbe&)> onLate;
    void LateUpdate() override {
        if (onLate) onLate(*this);
    }
};
FF_REGISTER(RenderAbuseProbe) {}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

ParticleSystem* MakeSystem(HeadlessWorld& w, const char* name = "Fx") {
    auto* ps = w.world().CreateGameObject(name)->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 100;
    ps->shape.enabled = false;
    return ps;
}

// Settings made in code skip the loader's checks; none of them may hang, crash or overrun
// the cap.
TEST(RenderAbuseTest, ParticleSettingsOutOfRangeNeitherHangNorOverrun) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> set;
    };
    const Case cases[] = {
        {"huge simulation speed with bursts",
         [](ParticleSystem& ps) {
             ps.main.simulationSpeed = 1e30f;
             ps.emission.bursts = {{0, 3}, {0.5f, 2}};
         }},
        {"shortest cycle at a huge speed",
         [](ParticleSystem& ps) {
             ps.main.duration = 0;
             ps.main.simulationSpeed = 1e12f;
             ps.emission.bursts = {{0, 1}};
         }},
        {"burst time not a number",
         [](ParticleSystem& ps) {
             ps.emission.bursts = {{kNaN, 5}};
         }},
        {"rate infinite", [](ParticleSystem& ps) { ps.emission.rateOverTime = kInf; }},
        {"rate not a number", [](ParticleSystem& ps) { ps.emission.rateOverTime = kNaN; }},
        {"lifetime not a number", [](ParticleSystem& ps) { ps.main.startLifetime = kNaN; }},
        {"speed and size not numbers",
         [](ParticleSystem& ps) {
             ps.main.startSpeed = MinMaxCurve(kNaN, kInf);
             ps.main.startSize = kNaN;
             ps.emission.rateOverTime = 100;
         }},
        {"noise and gravity not numbers",
         [](ParticleSystem& ps) {
             ps.noise.enabled = true;
             ps.noise.strength = kNaN;
             ps.noise.frequency = kInf;
             ps.main.gravityModifier = kNaN;
             ps.emission.rateOverTime = 100;
         }},
        {"negative capacity", [](ParticleSystem& ps) { ps.main.maxParticles = -5; }},
        {"start delay infinite", [](ParticleSystem& ps) { ps.main.startDelay = kInf; }},
        {"simulation speed not a number", [](ParticleSystem& ps) { ps.main.simulationSpeed = kNaN; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w(InlineAssetsOnly());
        ParticleSystem* ps = MakeSystem(w);
        ps->main.maxParticles = 50;
        ps->emission.rateOverTime = 10;
        c.set(*ps);
        w.RunFor(0.1, 0.02);
        ps->Emit(std::numeric_limits<int>::max());
        ps->Emit(-7);
        w.Step();
        EXPECT_LE(ps->particleCount(), ps->capacity());
        EXPECT_GE(ps->particleCount(), 0);
    }
}

// A step that spans many cycles still gets each cycle's burst, once.
TEST(RenderAbuseTest, AStepOverManyCyclesCountsEachCyclesBurst) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    ps->main.duration = 1;
    ps->main.simulationSpeed = 525;  // one 0.02 s frame is 10.5 s: cycles 0 to 10
    ps->emission.rateOverTime = 0;
    ps->emission.bursts = {{0, 1}, {0.75f, 2}};
    w.Step(0.02);
    EXPECT_EQ(ps->particleCount(), 11 + 2 * 10);
}

// Actions on a particle system from the phase before its step: the system, its object or a
// child going away, or the system stopping and playing its own hierarchy.
TEST(RenderAbuseTest, ParticleSystemsChangedJustBeforeTheirStep) {
    struct Case {
        const char* name;
        std::function<void(HeadlessWorld&, ParticleSystem& parent, ParticleSystem& child)> act;
    };
    const Case cases[] = {
        {"parent destroyed",
         [](HeadlessWorld& w, ParticleSystem& p, ParticleSystem&) { w.world().Destroy(&p.gameObject()); }},
        {"child destroyed, then played through the parent",
         [](HeadlessWorld& w, ParticleSystem& p, ParticleSystem& c) {
             w.world().Destroy(&c.gameObject());
             p.Stop();
             p.Play();
             p.Emit(3);
         }},
        {"component destroyed, then played",
         [](HeadlessWorld& w, ParticleSystem& p, ParticleSystem&) {
             w.world().Destroy(&p);
             p.Play();
         }},
        {"child deactivated, then emits",
         [](HeadlessWorld&, ParticleSystem&, ParticleSystem& c) {
             c.gameObject().SetActive(false);
             c.Emit(4);
         }},
        {"parent disabled and enabled again",
         [](HeadlessWorld&, ParticleSystem& p, ParticleSystem&) {
             p.SetEnabled(false);
             p.SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w(InlineAssetsOnly());
        ParticleSystem* parent = MakeSystem(w, "Parent");
        ParticleSystem* child = MakeSystem(w, "Child");
        child->transform().SetParent(&parent->transform());
        parent->emission.rateOverTime = 50;
        child->emission.rateOverTime = 50;
        auto* probe = w.world().CreateGameObject("Probe")->AddComponent<RenderAbuseProbe>();
        Ref<ParticleSystem> p = parent, ch = child;
        probe->onLate = [&](RenderAbuseProbe& self) {
            if (p && ch) c.act(w, *p, *ch);
            self.onLate = nullptr;
        };
        w.RunFor(0.2, 0.02);
        EXPECT_EQ(w.log().Count(LogLevel::Error), 0) << w.errors();
        // A system switched off is stopped and empty, whatever was asked of it after.
        for (ParticleSystem* s : {p.get(), ch.get()})
            if (s != nullptr && !s->isActiveAndEnabled()) {
                EXPECT_FALSE(s->isPlaying());
            }
    }
}

// Cameras with settings that make no view, set in code past the loader's checks (which refuse
// them): their mappings give numbers or not-a-number, never a crash. What does not depend on
// the broken setting stays right: the view matrix and the depth of a point; a projection that
// cannot be made is the identity; a scale, which cameras ignore, changes nothing at all.
TEST(RenderAbuseTest, CamerasWithoutAViewMapWithoutCrashing) {
    struct Case {
        const char* label;
        std::function<void(Camera&)> set;
        bool noProjection;  // else the camera maps as an untouched one
    };
    const Case cases[] = {
        {"fov 0", [](Camera& c) { c.fieldOfView = 0; }, true},
        {"fov 180", [](Camera& c) { c.fieldOfView = 180; }, true},
        {"fov NaN", [](Camera& c) { c.fieldOfView = kNaN; }, true},
        {"near = far", [](Camera& c) { c.nearClipPlane = c.farClipPlane = 1; }, true},
        {"orthographic size 0",
         [](Camera& c) {
             c.orthographic = true;
             c.orthographicSize = 0;
         },
         true},
        {"scale 0", [](Camera& c) { c.transform().SetLocalScale(Vector3::zero); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessWorld w(InlineAssetsOnly());
        auto* cam = w.world().CreateGameObject("Cam")->AddComponent<Camera>();
        const auto* plain = w.world().CreateGameObject("Plain")->AddComponent<Camera>();
        c.set(*cam);
        std::vector<std::string> refused;
        cam->Validate(refused);
        EXPECT_EQ(!refused.empty(), c.noProjection);

        const Vector3 screen = cam->WorldToScreenPoint({1, 2, 3});
        const Vector3 world = cam->ScreenToWorldPoint({10, 20, 5});
        const Ray ray = cam->ScreenPointToRay({10, 20, 0});
        const Vector3 viewport = cam->ViewportToWorldPoint({0.5f, 0.5f, 2});
        EXPECT_EQ(cam->worldToCameraMatrix(), plain->worldToCameraMatrix());
        EXPECT_EQ(screen.z, 3);
        if (c.noProjection) {
            EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::identity());
        } else {
            EXPECT_EQ(cam->projectionMatrix(), plain->projectionMatrix());
            EXPECT_EQ(screen, plain->WorldToScreenPoint({1, 2, 3}));
            EXPECT_EQ(world, plain->ScreenToWorldPoint({10, 20, 5}));
            EXPECT_EQ(ray.origin, plain->ScreenPointToRay({10, 20, 0}).origin);
            EXPECT_EQ(ray.direction, plain->ScreenPointToRay({10, 20, 0}).direction);
            EXPECT_EQ(viewport, plain->ViewportToWorldPoint({0.5f, 0.5f, 2}));
        }
        w.Step();
        EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    }
}

// The main camera is asked of the current world: two worlds each see their own, and a world
// torn down with its camera on leaves no stale answer.
TEST(RenderAbuseTest, TwoWorldsEachHaveTheirOwnMainCamera) {
    auto a = std::make_unique<HeadlessWorld>(InlineAssetsOnly());
    GameObject* camA = a->world().CreateGameObject("A");
    camA->SetTag("MainCamera");
    Camera* ca = camA->AddComponent<Camera>();
    {
        HeadlessWorld b(InlineAssetsOnly());
        GameObject* camB = b.world().CreateGameObject("B");
        camB->SetTag("MainCamera");
        Camera* cb = camB->AddComponent<Camera>();
        b.world().MakeCurrent();
        EXPECT_EQ(Camera::main(), cb);
        a->world().MakeCurrent();
        EXPECT_EQ(Camera::main(), ca);
        b.world().MakeCurrent();
    }
    a->world().MakeCurrent();
    EXPECT_EQ(Camera::main(), ca);
    a->world().Destroy(camA);
    a->Step();
    EXPECT_EQ(Camera::main(), nullptr);
    a.reset();
}

// Material slots emptied or pointing at a destroyed renderer's copy: material() and
// materials() hand out usable copies, never a dangling one.
TEST(RenderAbuseTest, MaterialSlotsThatLostTheirMaterial) {
    HeadlessWorld w(InlineAssetsOnly());
    auto* donor = w.world().CreateGameObject("Donor")->AddComponent<MeshRenderer>();
    auto* taker = w.world().CreateGameObject("Taker")->AddComponent<MeshRenderer>();
    Material* borrowed = donor->material();
    borrowed->color = Color::red;
    taker->SetMaterials({borrowed, nullptr, borrowed});
    w.world().Destroy(&donor->gameObject());
    w.Step();
    std::vector<Material*> mats = taker->materials();
    ASSERT_EQ(mats.size(), 3u);
    for (Material* m : mats) {
        ASSERT_NE(m, nullptr);
        m->SetColor("_TintColor", Color::green);  // ASan would catch a freed copy here
    }
    EXPECT_EQ(taker->material(), mats[0]);
}

}  // namespace
}  // namespace ff
