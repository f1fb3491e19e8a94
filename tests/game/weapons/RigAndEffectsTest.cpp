/*
 * Tests three scene components in a headless world: a rig that poses a gun and sets hand goals, a
 * throttle that drives sparks and a percent label, and a motion that pushes a body forward. Each
 * behaviour test builds its objects by hand, links them through public fields, advances frames and
 * reads the result back. Two of them keep the component's object inactive until its fields are
 * filled in. One more test checks only the type registry and steps no frames.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/weapons/IKControl.h"
#include "game/weapons/SFX_EngineController.h"
#include "game/weapons/SFX_PhysicsMotion.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

struct RigWorld {
    HeadlessWorld w{{.loadLibraries = false}};
    GameObject& Make(const char* name) { return *w.world().CreateGameObject(name); }
};

TEST(IKControlTest, TheGunTakesTheStatesPoseAndHandsArePinnedOnlyWhileActive) {
    RigWorld r;
    GameObject& body = r.Make("Player");
    Animator* animator = body.AddComponent<Animator>();
    GameObject& gun = r.Make("Gun");
    GameObject& walkPose = r.Make("WalkPose");
    GameObject& aimPose = r.Make("AimPose");
    walkPose.transform().SetLocalPosition({1, 0, 0});
    aimPose.transform().SetLocalPosition({0, 2, 0});
    aimPose.transform().SetLocalEulerAngles({0, 90, 0});
    GameObject& left = r.Make("LeftGoal");
    left.transform().SetPosition({-1, 1, 0});
    GameObject& ikHost = r.Make("Rig");
    // Inactive until the links below are set, so that Awake does not run with player still empty.
    ikHost.SetActive(false);
    IKControl* ik = ikHost.AddComponent<IKControl>();
    ik->player = &body.transform();
    ik->Gun = &gun;
    ik->IKPoints.resize(2);
    ik->IKPoints[0].GunTransform = &walkPose;
    ik->IKPoints[1].GunTransform = &aimPose;
    ik->IKPoints[1].leftHand = &left.transform();
    ikHost.SetActive(true);  // Awake takes the player's animator

    r.w.Step(0.02);
    EXPECT_EQ(gun.transform().localPosition(), (Vector3{1, 0, 0}));
    // The state picks the entry of IKPoints: Aiming gives index 1, so the gun moves from walkPose
    // to aimPose, rotation included.
    ik->playerState = PlayerState::Aiming;
    r.w.Step(0.02);
    EXPECT_EQ(ik->classNum(), 1);
    EXPECT_EQ(gun.transform().localPosition(), (Vector3{0, 2, 0}));
    EXPECT_EQ(gun.transform().localRotation(), aimPose.transform().localRotation());

    ik->ikActive = true;
    // Called directly, so the weights are read right after this pass. Point 1 names only a left
    // hand, yet the left foot's weight is expected to be 1 as well.
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), (Vector3{-1, 1, 0}));
    ik->ikActive = false;
    ik->OnAnimatorIK(0);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 0);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);  // kept from the active pass
}

TEST(SFXEngineControllerTest, ATapRaisesOneStepThenThePowerFallsAndTheLabelFollows) {
    RigWorld r;
    GameObject& engine = r.Make("Engine");
    SFX_EngineController* controller = engine.AddComponent<SFX_EngineController>();
    ParticleSystem* fast = r.Make("Fast").AddComponent<ParticleSystem>();
    Text* label = r.Make("Label").AddComponent<Text>();
    controller->FastSparksParticleSystem = fast;
    controller->TextUi = label;
    r.w.Step(0.1);
    r.w.Press(KeyCode::W);
    r.w.Step(0.1);
    // One 0.1 s frame with the key down gives 0.1; the 0.05 s frame after the release takes off
    // 0.05, which the label shows as 5.
    EXPECT_NEAR(controller->power(), 0.1f, 1e-5f);
    r.w.Release(KeyCode::W);
    r.w.Step(0.05);
    EXPECT_NEAR(controller->power(), 0.05f, 1e-5f);
    EXPECT_EQ(label->text, "5");
    // The first of these frames uses up the remaining 0.05 and the second has nothing left to
    // take, so power must stop at exactly 0.
    r.w.Step(0.05, 2);
    EXPECT_EQ(controller->power(), 0);
    EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(fast->noise.enabled);
    r.w.Press(KeyCode::W);
    // Held longer than the climb to full power needs, so the label also shows that power stops at
    // 100 percent.
    r.w.RunFor(1.2, 0.1);
    EXPECT_EQ(label->text, "100");
    EXPECT_TRUE(fast->noise.enabled);
    EXPECT_FLOAT_EQ(fast->main.startSpeed.constantMax, 20);
}

// The throttle key is a data field under the input layer's key names, listed once for scenes.
TEST(SFXEngineControllerTest, TheKeyFieldTakesTheInputLayersKeyNames) {
    const EnumInfo& keys = EnumInfoOf<KeyCode>();
    for (const KeyCode key : {KeyCode::W, KeyCode::Space, KeyCode::Escape, KeyCode::Mouse0}) {
        const auto* named = keys.Find(KeyCodeName(key));
        ASSERT_NE(named, nullptr) << KeyCodeName(key);
        EXPECT_EQ(named->second, static_cast<int>(key));
    }
    // Counted by name, so a second registration of the same enum would give 2.
    int listed = 0;
    for (const EnumInfo* e : TypeRegistry::Instance().Enums()) listed += e->name == "KeyCode" ? 1 : 0;
    EXPECT_EQ(listed, 1);
    const FieldInfo* field = TypeOf<SFX_EngineController>().FindField("EngineKeyCode");
    ASSERT_NE(field, nullptr);
    // Compares addresses: the field must point to the same EnumInfo, not to another one with equal
    // names.
    EXPECT_EQ(field->type->enumInfo, &keys);
}

TEST(SFXPhysicsMotionTest, WithoutATargetItIsPushedAlongItsForward) {
    RigWorld r;
    GameObject& shot = r.Make("Shot");
    shot.SetActive(false);
    shot.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    Rigidbody* body = shot.AddComponent<Rigidbody>();
    SFX_PhysicsMotion* motion = shot.AddComponent<SFX_PhysicsMotion>();
    motion->Speed = 10;
    motion->Mass = 1;
    // A velocity change is applied at once and does not depend on mass, so Speed 10 shows up as 10
    // along x after one step.
    motion->ForceMode = ForceMode::VelocityChange;
    shot.SetActive(true);
    r.w.Step(0.02);
    EXPECT_NEAR(body->velocity.x, 10, 1e-3f);
    EXPECT_NEAR(body->velocity.z, 0, 1e-3f);
    EXPECT_FALSE(body->useGravity);
    // The test adds no collider itself, so this one comes from the motion component. ASSERT stops
    // here on null because the next line dereferences it.
    ASSERT_NE(shot.GetComponent<SphereCollider>(), nullptr);
    EXPECT_FLOAT_EQ(shot.GetComponent<SphereCollider>()->radius, 0.1f);
}

}  // namespace
}  // namespace ff::game
