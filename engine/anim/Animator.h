#pragma once

#include <array>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventSender.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/PoseBlender.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ff {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
FF_ENUM(AvatarIKGoal, {"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3})

// Runs an AnimatorController's state machines on its object. Everything happens in the
// animation phase after LateUpdate (see AnimationSystem), in scaled game time: requests made
// during the frame (Play, parameters) take effect there; state behaviour callbacks, clip
// events of the current states and then the IK pass follow.
//
// Timing: the frame a state is entered counts as its time 0 (its events at 0 are sent then);
// each later frame adds the frame time × speed × the state's speed. A layer changes state at
// most once a frame; an exit time is met on the frame the state's time reaches it.
class Animator : public Behaviour {
    FF_CLASS(Animator, Behaviour)
public:
    Ref<AnimatorController> controller;
    float speed = 1;

    // Keeps the time of a state that is already playing; another state starts at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Switches to a state (or a sub-state machine's default) by name or path on the layer, or
    // on the first layer that has it when `layer` is -1. Asking for the state already playing
    // changes nothing unless a normalised time is given. Takes effect in the animation phase.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = kKeepTime);

    // Throws IndexOutOfRange (logged by the frame) for a layer the controller does not have.
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    [[nodiscard]] bool IsInTransition(int layer);
    [[nodiscard]] int layerCount();
    [[nodiscard]] std::string GetLayerName(int layer);
    [[nodiscard]] int GetLayerIndex(const std::string& name);
    // True once the layers have entered their first states.
    [[nodiscard]] bool isInitialized() const { return initialized_; }

    // ---- parameters: unknown names and wrong types are logged once and ignored ----
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    [[nodiscard]] float GetFloat(const std::string& name);
    [[nodiscard]] int GetInteger(const std::string& name);
    [[nodiscard]] bool GetBool(const std::string& name);

    // ---- inverse kinematics: goals in world space, weights clamped to 0..1. There is no
    // body to bend: the values are kept (from frame to frame) for whoever reads or draws them.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    [[nodiscard]] Vector3 GetIKPosition(AvatarIKGoal goal) const;
    [[nodiscard]] float GetIKPositionWeight(AvatarIKGoal goal) const;
    [[nodiscard]] Quaternion GetIKRotation(AvatarIKGoal goal) const;
    [[nodiscard]] float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    [[nodiscard]] const Vector3& lookAtPosition() const { return lookAtPosition_; }
    [[nodiscard]] float lookAtWeight() const { return lookAt_[0]; }
    [[nodiscard]] float lookAtBodyWeight() const { return lookAt_[1]; }
    [[nodiscard]] float lookAtHeadWeight() const { return lookAt_[2]; }
    [[nodiscard]] float lookAtEyesWeight() const { return lookAt_[3]; }
    [[nodiscard]] float lookAtClampWeight() const { return lookAt_[4]; }
    // True while OnAnimatorIK callbacks run.
    [[nodiscard]] bool inIKPass() const { return inIKPass_; }

    [[nodiscard]] static int StringToHash(std::string_view name) {
        return AnimatorStateInfo::StringToHash(name);
    }

    void OnEnable() override;

    // One step of `seconds` of game time (see the class comment).
    void Evaluate(double seconds);

private:
    struct Instance {
        std::unique_ptr<StateMachineBehaviour> behaviour;
        const TypeInfo* type = nullptr;  // names it when a callback throws
    };
    using Instances = std::vector<Instance>;
    struct LayerRun {
        int state = -1;
        double time = 0;
        int fadeFrom = -1;  // the state being blended out after a transition with a duration
        double fadeFromTime = 0;
        double fadeElapsed = 0;
        double fadeDuration = 0;
        bool held = false;  // moved by a request this frame: shows that time, does not advance
        std::vector<Instances> stateBehaviours;
        std::vector<Instances> machineBehaviours;
    };
    struct PlayRequest {
        std::string name;
        int layer = -1;
        float normalizedTime = kKeepTime;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    void Ensure();
    void Build();
    const AnimatorController::Layer& CompiledLayer(int layer);
    AnimatorStateInfo Info(int layer) const;
    void ApplyRequests();
    void Enter(int layer, int state, float normalizedTime);
    void ChangeState(int layer, int to, float normalizedTime, float duration);
    const AnimatorController::Transition* Pick(int layer, double prev, double cur);
    bool Holds(const AnimatorController::Transition& t) const;
    void Consume(const AnimatorController::Transition& t);
    void StateCallback(int layer, int state, bool enter);
    void MachineCallback(int layer, int machine, bool enter);
    void CollectEntryEvents(int layer);
    Value* Param(const std::string& name, AnimatorParameterType type, const char* call);
    void Report(const std::string& key, const std::string& message);
    Goal& GoalOf(AvatarIKGoal goal);
    const Goal& GoalOf(AvatarIKGoal goal) const;

    const AnimatorController* built_ = nullptr;
    int builtRevision_ = 0;
    std::vector<LayerRun> layers_;
    std::vector<Value> values_;
    std::vector<PlayRequest> requests_;
    std::array<Goal, 4> goals_{};
    Vector3 lookAtPosition_;
    std::array<float, 5> lookAt_{0, 0, 1, 0, 0.5f};
    bool initialized_ = false;
    bool registered_ = false;
    bool evaluating_ = false;
    bool inIKPass_ = false;
    std::set<std::string> reported_;
    PoseBlender pose_;
    AnimationEventSender sender_;
    struct Hit {
        AnimationClip* clip;
        int index;
    };
    std::vector<AnimationClip::EventHit> scratch_;
    std::vector<Hit> hits_;
    std::vector<Behaviour*> ikTargets_;
};

}  // namespace ff
