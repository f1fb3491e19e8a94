#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/weapons/PlayerState.h"

namespace ff::game {

// Keeps the held gun on the character: each physics step the gun takes the reference pose of
// the player's state, and the IK pass pins both hands to that pose's hand points.
class IKControl : public Behaviour {
    FF_CLASS(IKControl, Behaviour)
public:
    // The gun's reference pose and hand goals for one player state.
    // Declared by hand, not with FF_CLASS: a nested record is named after its class.
    struct IKPointsClass {
        using ReflectSelf = IKPointsClass;
        using ReflectBase = void;
        static constexpr const char* kTypeName = "IKControl.IKPointsClass";
        static void Reflect(::ff::TypeBuilder<IKPointsClass>& t);

        Ref<Transform> rightHand;
        Ref<Transform> leftHand;
        Ref<GameObject> GunTransform;
    };

    PlayerState playerState = PlayerState::Locomotion;

protected:
    Ref<Animator> animator;

public:
    Ref<GameObject> Gun;
    bool ikActive = false;
    float RestTime = 5;

private:
    int ClassNum = 0;

public:
    std::vector<IKPointsClass> IKPoints;  // [0] Locomotion, [1] Aiming
    Ref<Transform> player;

    void Awake() override;
    void FixedUpdate() override;
    void OnAnimatorIK(int layer) override;

    [[nodiscard]] int classNum() const { return ClassNum; }

private:
    // Entry `index`'s reference pose, or nullptr (logged) when the scene left it out.
    [[nodiscard]] const IKPointsClass* Entry(int index) const;
};

}  // namespace ff::game
