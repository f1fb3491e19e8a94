/*
 * Poses the held gun and the character's hands from a shared table of reference poses. FixedUpdate
 * turns the player's state into ClassNum and copies that entry's pose to the gun; OnAnimatorIK
 * later uses the same ClassNum to aim the hands, so both follow one entry.
 */
#include "game/weapons/IKControl.h"

#include <string>

namespace ff::game {

namespace {
// Registers the nested record by hand, since it does without FF_CLASS; its fields are listed in
// Reflect below.
const ::ff::TypeRegistrar<IKControl::IKPointsClass> ff_registrar_IKPointsClass{};
}  // namespace

void IKControl::IKPointsClass::Reflect(::ff::TypeBuilder<IKPointsClass>& t) {
    t.FF_FIELD(rightHand).FF_FIELD(leftHand).FF_FIELD(GunTransform);
}

FF_REGISTER(IKControl) {
    t.FF_FIELD(playerState)
        .FF_FIELD(animator)
        .FF_FIELD(Gun)
        .FF_FIELD(ikActive)
        .FF_FIELD(RestTime)
        .FF_FIELD(IKPoints)
        .FF_FIELD(player);
}

void IKControl::Awake() {
    // With a player set, this replaces any animator the scene assigned.
    if (Transform* body = player.get()) animator = body->GetComponent<Animator>();
}

const IKControl::IKPointsClass* IKControl::Entry(int index) const {
    // Only the upper bound is tested, as ClassNum is 0 or 1. With a single entry, Aiming asks for
    // 1 and gets nullptr.
    if (index < static_cast<int>(IKPoints.size())) return &IKPoints[static_cast<std::size_t>(index)];
    Debug::LogError("IKControl: no IKPoints entry " + std::to_string(index));
    return nullptr;
}

void IKControl::FixedUpdate() {
    // Updated before the gun is checked, so the IK pass follows the state even with no gun. Every
    // state but Aiming uses entry 0.
    ClassNum = playerState == PlayerState::Aiming ? 1 : 0;
    GameObject* gun = Gun.get();
    if (gun == nullptr) return;
    const IKPointsClass* entry = Entry(ClassNum);
    const GameObject* pose = entry != nullptr ? entry->GunTransform.get() : nullptr;
    if (pose == nullptr) return;
    // Local values are copied, so the gun lands on the pose in the world only if their parents'
    // transforms agree.
    const Transform& from = pose->transform();
    Transform& to = gun->transform();
    if (ClassNum == 0) {
        to.SetLocalRotation(from.localRotation());
        to.SetLocalPosition(from.localPosition());
    } else {
        to.SetLocalPosition(from.localPosition());
        to.SetLocalRotation(from.localRotation());
    }
}

void IKControl::OnAnimatorIK(int /*layer*/) {
    const Transform* body = player.get();
    const Animator* own = body != nullptr ? body->GetComponent<Animator>() : nullptr;
    Animator* rig = animator.get();
    if (own == nullptr || !own->enabled() || rig == nullptr) return;
    if (!ikActive) {
        rig->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
        rig->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
        return;
    }
    for (AvatarIKGoal goal : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                              AvatarIKGoal::LeftFoot}) {
        rig->SetIKPositionWeight(goal, 1);
        rig->SetIKRotationWeight(goal, 1);
    }
    const IKPointsClass* entry = Entry(ClassNum);
    if (entry == nullptr) return;
    // Goals are set in world space; an empty hand point skips that hand only.
    if (const Transform* left = entry->leftHand.get()) {
        rig->SetIKPosition(AvatarIKGoal::LeftHand, left->position());
        rig->SetIKRotation(AvatarIKGoal::LeftHand, left->rotation());
    }
    if (const Transform* right = entry->rightHand.get()) {
        rig->SetIKPosition(AvatarIKGoal::RightHand, right->position());
        rig->SetIKRotation(AvatarIKGoal::RightHand, right->rotation());
    }
}

}  // namespace ff::game
