#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addons/fxkit/ImpactEffects.h"
#include "addons/haptics/HapticsSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Camera.h"
#include "game/core/PrefKeys.h"
#include "game/play/CheckHealth.h"
#include "game/play/EnemyHealth.h"
#include "game/weapons/MaterialType.h"
#include "game/weapons/stateMachine.h"
#include "tests/game/weapons/GunRig.h"

namespace ff::game::test {
namespace {

// Holds the fire button for `seconds` in 0.02 s frames; the bullets left after each frame.
std::vector<int> Hold(GunRig& rig, double seconds) {
    rig.controller->OnShoot(true);
    std::vector<int> ammo;
    for (double t = 0; t < seconds - 1e-9; t += 0.02) {
        rig.hw().Step(0.02);
        ammo.push_back(rig.launcher->Ammo);
    }
    rig.controller->OnShoot(false);
    return ammo;
}

int Shots(const std::vector<int>& ammo, int start) { return ammo.empty() ? 0 : start - ammo.back(); }

TEST(GunShootingTest, HoldingFireShootsEveryTwoIntervalsAndTheCountersFollow) {
    GunRig rig;
    EXPECT_EQ(rig.gauge->maxValue, 10);
    EXPECT_EQ(rig.total->text, "10");
    const std::vector<int> ammo = Hold(rig, 1.0);
    EXPECT_EQ(Shots(ammo, 10), 5);  // 0.1 s interval, 0.2 s between shots
    // No two shots closer than 0.2 s: ten frames between decrements.
    int last = -100;
    for (std::size_t i = 1; i < ammo.size(); ++i) {
        if (ammo[i] == ammo[i - 1]) continue;
        EXPECT_GE(static_cast<int>(i) - last, 10) << "frame " << i;
        last = static_cast<int>(i);
    }
    EXPECT_EQ(rig.left->text, std::to_string(rig.launcher->Ammo));
    EXPECT_EQ(rig.gauge->value(), static_cast<float>(rig.launcher->Ammo));
    EXPECT_FALSE(rig.failed());
}

TEST(GunShootingTest, TheTenthShotOfTenFailsTheLevelAtTheNextReport) {
    GunRig rig;
    rig.controller->OnShoot(true);
    while (rig.launcher->Ammo > 0 && Time::time() < 5) {
        EXPECT_FALSE(rig.failed()) << rig.launcher->Ammo;
        rig.hw().Step(0.02);
    }
    ASSERT_EQ(rig.launcher->Ammo, 0);
    // The shot came in this frame's Update; whether the report ran before or after it, the
    // level has failed by the end of the next frame.
    rig.hw().Step(0.02);
    EXPECT_TRUE(rig.failed());
    EXPECT_EQ(rig.left->text, "0");
}

TEST(GunShootingTest, ZeroBulletsReportedFailsAtOnceArmedOrNot) {
    for (bool armed : {false, true}) {
        GunRig rig;
        rig.launcher->IfUnlimitedBulletsGiven = armed;
        rig.controller->Batery(0);
        EXPECT_TRUE(rig.failed()) << armed;
        EXPECT_EQ(rig.controller->batteryLeft, 0);
    }
}

TEST(GunShootingTest, ShotsAreRefusedDuringTheReloadAnimationAndOnAnEmptyMagazine) {
    GunRig rig;
    rig.launcher->IsReloadingAnim = true;
    EXPECT_EQ(Shots(Hold(rig, 0.5), 10), 0);
    rig.launcher->IsReloadingAnim = false;
    EXPECT_EQ(Shots(Hold(rig, 0.1), 10), 1);
    EXPECT_EQ(rig.ShotsOut(), 1);
}

TEST(GunShootingTest, FiveProjectilesLeaveWithinTheSpreadAndOutersAlternate) {
    GunRig rig;
    rig.launcher->NumBullet = 5;
    GameObject& a = rig.Make("OuterA", {-1, 0, 0});
    GameObject& b = rig.Make("OuterB", {1, 0, 0});
    rig.launcher->MissileOuter = {&a.transform(), &b.transform()};
    rig.launcher->Shoot();
    ASSERT_EQ(rig.ShotsOut(), 5);
    for (GameObject* go : rig.hw().world().FindGameObjectsWithTag("Shot")) {
        if (go == rig.shot) continue;
        EXPECT_NEAR(go->transform().position().x, -1, 1e-4f);
        const Vector3 f = go->transform().forward();
        // forward + r/100 per axis, |r| <= 1, then normalised: z stays near 1.
        EXPECT_LE(std::abs(f.x), 0.0101f);
        EXPECT_LE(std::abs(f.y), 0.0101f);
        EXPECT_GT(f.z, 0.999f);
    }
    EXPECT_EQ(rig.launcher->currentOuter, 1);
    rig.hw().RunFor(0.25);
    rig.launcher->Shoot();
    EXPECT_EQ(rig.launcher->currentOuter, 0);
    rig.hw().RunFor(0.25);
    rig.launcher->Shoot();
    EXPECT_EQ(rig.launcher->currentOuter, 1);
    EXPECT_EQ(rig.launcher->Ammo, 7);
}

// A shot pulses only with "Vibration" at 1, and leaves a muzzle flash on the launcher that
// goes back to the pool after its lifetime.
TEST(GunShootingTest, AShotPulsesWithVibrationOnAndItsMuzzleFlashReturns) {
    for (int vibration : {0, 1}) {
        GunRig rig;
        rig.level.SetPref(keys::Vibration, vibration);
        GameObject& flash = rig.Make("Flash");
        flash.SetActive(false);
        rig.launcher->Muzzle = &flash;
        rig.launcher->MuzzleLifeTime = 0.5f;
        HapticsSystem& haptics = rig.hw().world().GetSystem<HapticsSystem>();
        const long before = haptics.total();
        rig.launcher->Shoot();
        EXPECT_EQ(haptics.total() - before, vibration) << vibration;
        if (vibration == 1) {
            EXPECT_FLOAT_EQ(haptics.events().back().amplitude, 0.4f);
            EXPECT_FLOAT_EQ(haptics.events().back().frequency, 0);
        }
        EXPECT_EQ(rig.system->inUse(), 2);  // the projectile and the flash
        rig.hw().RunFor(0.6);
        EXPECT_EQ(rig.system->inUse(), 1);  // the flash is back; the shot flies on (5 s)
        EXPECT_EQ(rig.ShotsOut(), 1);
    }
}

// A wolf 5 m ahead: one shot takes exactly one hit off its health, the shot is back in the
// pool, and the creature splashes.
TEST(GunShootingTest, AProjectileStopsAtACreatureAndTakesOneHit) {
    GunRig rig;
    GameObject& splash = rig.Make("Splash");
    splash.SetActive(false);
    ImpactEffects* effects = rig.Make("Impacts").AddComponent<ImpactEffects>();
    effects->Splash = &splash;
    GameObject& wolf = rig.Make("Wolf", {0, 0, 5});
    wolf.SetTag("Enemy");
    wolf.AddComponent<BoxCollider>();
    wolf.AddComponent<EnemyHealth>();
    CheckHealth* health = wolf.AddComponent<CheckHealth>();
    health->health = 30;
    GameObject& wall = rig.Make("Wall", {0, 0, 6});  // behind it: a shot that passed would hit it
    wall.AddComponent<BoxCollider>();
    rig.launcher->Shoot();
    rig.hw().RunFor(0.5);
    EXPECT_EQ(health->health, 20);
    EXPECT_EQ(rig.ShotsOut(), 0);
    EXPECT_EQ(rig.system->inUse(), 1);  // the splash, until its second is up
    EXPECT_EQ(effects->spawned(), 1);
    rig.hw().RunFor(1.1);
    EXPECT_EQ(rig.system->inUse(), 0);
    // The pool reuses: another shot makes no new copy.
    const int made = rig.system->created();
    rig.launcher->Shoot();
    rig.hw().RunFor(0.5);
    EXPECT_EQ(rig.system->created(), made);
    EXPECT_EQ(health->health, 10);
}

// Shots that ride a body, with and without continuous detection, from a gun 40 m from the
// wolf (fast enough to cross its collider in one step): one hit each, and the copy is parked,
// not switched off: still in the physics world, far below, unseen, out of default queries.
TEST(GunShootingTest, ABodyRidingShotHitsOnceAndIsParkedForTheNextShot) {
    for (const CollisionDetectionMode mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
        GunRig rig;
        GameObject& shot = rig.Make("BodyShot");
        shot.AddComponent<SphereCollider>()->radius = 0.05f;
        shot.AddComponent<MeshRenderer>();
        Rigidbody* body = shot.AddComponent<Rigidbody>();
        body->useGravity = false;
        body->collisionDetectionMode = mode;
        shot.AddComponent<Projectile>()->HitOperation = "onHealhtCheck";
        shot.SetActive(false);
        rig.launcher->Missile = &shot;
        rig.launcher->RigidbodyProjectile = true;
        rig.launcher->ForceShoot = 5000;  // 100 m/s: 2 m a step
        GameObject& wolf = rig.Make("Wolf", {0, 0, 40});
        wolf.SetTag("Enemy");
        wolf.AddComponent<BoxCollider>()->size = {1, 1, 0.2f};
        wolf.AddComponent<EnemyHealth>();
        CheckHealth* health = wolf.AddComponent<CheckHealth>();
        health->health = 30;
        const std::string name = mode == CollisionDetectionMode::Discrete ? "discrete" : "continuous";
        for (int round = 1; round <= 2; ++round) {
            rig.launcher->Shoot();
            rig.hw().RunFor(0.7);
            EXPECT_EQ(health->health, 30 - 10 * round) << name << " " << round;
            ASSERT_EQ(rig.system->created(), 1) << name;  // the same copy both times
            ASSERT_EQ(rig.system->inUse(), 0) << name;
        }
        GameObject* copy = nullptr;
        for (GameObject* go : rig.hw().world().FindGameObjectsWithTag("Untagged"))
            if (go != &shot && go->name().starts_with("BodyShot")) copy = go;
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->activeInHierarchy()) << name;
        EXPECT_TRUE(rig.system->IsFree(*copy));
        EXPECT_LT(copy->transform().position().y, WeaponSystem::kParkDepth / 2) << name;
        EXPECT_EQ(copy->layer(), 2);
        EXPECT_FALSE(copy->GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(copy->GetComponent<Projectile>()->enabled());
        EXPECT_TRUE(copy->GetComponent<Rigidbody>()->enabled());
        EXPECT_FALSE(Physics::Raycast(Vector3(copy->transform().position().x, 0, 0), Vector3::down, 1e6f)) << name;
        // Free flight over twenty steps: a continuous body sweeps only where it met the wolf.
        const int sweeps = copy->GetComponent<Projectile>()->sweeps();
        if (mode == CollisionDetectionMode::Discrete) {
            EXPECT_GE(sweeps, 15) << name;
        } else {
            EXPECT_LE(sweeps, 2) << name;
        }
    }
}

TEST(GunShootingTest, TheImpactEffectFollowsTheSurfaceMarker) {
    GunRig rig;
    struct Case {
        const char* name;
        int material;  // -1: unmarked
        bool creature;
        ImpactEffects::Kind kind;
    };
    const Case cases[] = {
        {"metal", static_cast<int>(MaterialTypeEnum::Metall), false, ImpactEffects::Kind::Sparks},
        {"dirt", static_cast<int>(MaterialTypeEnum::Dirt), false, ImpactEffects::Kind::Dust},
        {"water", static_cast<int>(MaterialTypeEnum::Water), false, ImpactEffects::Kind::Splash},
        {"unmarked", -1, false, ImpactEffects::Kind::Dust},
        {"creature", static_cast<int>(MaterialTypeEnum::Metall), true, ImpactEffects::Kind::Splash},
    };
    for (const Case& c : cases) {
        GameObject& surface = rig.Make(c.name);
        GameObject& part = rig.Make(std::string(c.name) + "Part");
        part.transform().SetParent(&surface.transform());
        if (c.material >= 0)
            surface.AddComponent<MaterialType>()->TypeOfMaterial = static_cast<MaterialTypeEnum>(c.material);
        EXPECT_EQ(ImpactEffects::KindFor(part, c.creature), c.kind) << c.name;
    }
}

// Endless ammunition is endless: no shot costs a bullet and the level never fails for it.
TEST(GunShootingTest, EndlessAmmunitionNeverEmptiesTheMagazine) {
    GunRig rig;
    rig.launcher->InfinityAmmo = true;
    rig.launcher->IfUnlimitedBulletsGiven = true;
    EXPECT_EQ(Shots(Hold(rig, 1.0), 10), 0);
    EXPECT_EQ(rig.ShotsOut(), 5);
    EXPECT_FALSE(rig.failed());
}

// Unlimited bullets granted during the level refill the magazine and stop the count, so the
// empty report cannot fail the level again.
TEST(GunShootingTest, UnlimitedBulletsGrantedInTheLevelRefillAndStopTheCount) {
    GunRig rig;
    rig.launcher->Ammo = 0;
    rig.launcher->IfUnlimitedBulletsGiven = true;
    rig.level.SetPref(keys::InfiniteBullets, 1);
    rig.launcher->IfUnlimitedBulletsGiven = false;  // as the reward clears it
    rig.hw().Step();
    EXPECT_EQ(rig.launcher->Ammo, 10);
    EXPECT_FALSE(rig.failed());
    rig.launcher->IfUnlimitedBulletsGiven = true;  // a later reload exit cannot bite either
    EXPECT_EQ(Shots(Hold(rig, 3.0), 10), 0);
    EXPECT_FALSE(rig.failed());
}

TEST(GunShootingTest, TheReloadStateLocksFiringAndArmsTheFailFlagOnlyWithoutTheReward) {
    struct Case {
        const char* state;
        int infinite;
        bool armed;
    };
    for (const Case c : {Case{"Reload", 0, true}, Case{"Reload", 1, false}, Case{"Idle", 0, false}}) {
        GunRig rig;
        rig.level.SetPref(keys::InfiniteBullets, c.infinite);
        Animator* animator = rig.Make("GunAnim").AddComponent<Animator>();
        stateMachine lock;
        const AnimatorStateInfo info(AnimatorStateInfo::StringToHash(c.state), AnimatorStateInfo::StringToHash(c.state),
                                     0, 1, 1, false);
        lock.OnStateEnter(*animator, info, 0);
        EXPECT_TRUE(rig.launcher->IsReloadingAnim);
        lock.OnStateExit(*animator, info, 0);
        EXPECT_FALSE(rig.launcher->IsReloadingAnim) << c.state;
        EXPECT_EQ(rig.launcher->IfUnlimitedBulletsGiven, c.armed) << c.state << " " << c.infinite;
    }
}

// Parts at (0,0,i+1); each press moves one part in one second, presses meanwhile are lost.
TEST(GunAssemblyTest, OnePartPerPressPerSecondThenTheFireButtonAndTheZoom) {
    GunRig rig;
    Camera* camera = rig.Make("MainCamera").AddComponent<Camera>();
    camera->gameObject().SetTag("MainCamera");
    GameObject& gun = rig.Make("Assembler");
    GunPropsAdjustments* assembler = gun.AddComponent<GunPropsAdjustments>();
    rig.controller->GunPropsAdjustments = assembler;
    for (int i = 0; i < 2; ++i) {
        GameObject& part = rig.Make("Part" + std::to_string(i), {5, 5, 5});
        assembler->TargetObject.emplace_back(&part);
        assembler->TargetPosition.emplace_back(0.0f, 0.0f, static_cast<float>(i + 1));
    }
    assembler->ShootingFieldOfView = 30;
    rig.hw().Step();
    ASSERT_EQ(assembler->mainCam.get(), camera);
    rig.controller->OnArrange();
    rig.hw().RunFor(0.5);
    rig.controller->OnArrange();  // during the move: ignored
    rig.hw().RunFor(0.52);
    EXPECT_EQ(assembler->currentIndex, 1);
    EXPECT_EQ(assembler->TargetObject[0]->transform().localPosition(), (Vector3{0, 0, 1}));
    EXPECT_EQ(assembler->TargetObject[1]->transform().localPosition(), (Vector3{5, 5, 5}));
    EXPECT_FALSE(assembler->AssemleCompleted);
    rig.controller->OnArrange();
    rig.hw().RunFor(1.02);
    EXPECT_TRUE(assembler->AssemleCompleted);
    EXPECT_TRUE(rig.controller->ShootButton->activeSelf());
    EXPECT_FALSE(rig.controller->ArrangeButton->activeSelf());
    EXPECT_TRUE(rig.controller->ShootNow->activeSelf());
    rig.hw().RunFor(1.02);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30);
    rig.controller->OnArrange();  // complete: nothing more
    rig.hw().RunFor(1.02);
    EXPECT_EQ(assembler->currentIndex, 2);
}

TEST(GunAssemblyTest, NoPartsNeverCompletesAndAMissingAssemblerIsLogged) {
    GunRig rig;
    rig.controller->OnArrange();
    EXPECT_EQ(rig.hw().log().Count("Assign *GunPropsAdjustments* in ShootController"), 1u);
    GunPropsAdjustments* assembler = rig.Make("Empty").AddComponent<GunPropsAdjustments>();
    rig.controller->GunPropsAdjustments = assembler;
    for (int i = 0; i < 3; ++i) {
        rig.controller->OnArrange();
        rig.hw().RunFor(1.1);
    }
    EXPECT_FALSE(assembler->AssemleCompleted);
    EXPECT_EQ(assembler->currentIndex, 0);
    EXPECT_FALSE(assembler->PlacedPerfectly);
}

TEST(GunAssemblyTest, ABackgroundChoiceLeavesOnlyThatOneActive) {
    GunRig rig;
    for (int i = 0; i < 4; ++i) rig.controller->BgList.emplace_back(&rig.Make("Bg" + std::to_string(i)));
    rig.controller->OnBgSelect(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.controller->BgList[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
}

}  // namespace
}  // namespace ff::game::test
