#pragma once

// Behaviours the animation tests put on objects and attach to states.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"

namespace ff {

// Everything the probes below hear, as "label what" lines, in order.
std::vector<std::string>& AnimTrace();
// Each state behaviour instance that was called, with the animators that called it.
std::map<const void*, std::set<const Animator*>>& AnimOwners();

// Takes the operations clip events call; each call is traced with the frame it came in.
class AnimProbe : public Behaviour {
    FF_CLASS(AnimProbe, Behaviour)
public:
    void Hit();
    void HitInt(int value);
    void HitFloat(float value);
    void HitString(std::string value);
    void HitPair(int count, std::string what);
    void Vanish();  // destroys its object
    std::vector<std::string> calls;
};

// Sets IK goals from its callback; layers it was called for are kept.
class AnimIkProbe : public Behaviour {
    FF_CLASS(AnimIkProbe, Behaviour)
public:
    bool active = true;
    Vector3 hand = {1, 2, 3};
    std::vector<int> layers;
    void OnAnimatorIK(int layer) override;
};

// Traces every callback: "<label> enter Idle", "<label> machine-enter Base.Death".
class AnimTraceBehaviour : public StateMachineBehaviour {
    FF_CLASS(AnimTraceBehaviour, StateMachineBehaviour)
public:
    std::string label = "b";
    bool fail = false;  // throws from OnStateEnter, as a missing reference would
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateMachineEnter(Animator& animator, int pathHash) override;
    void OnStateMachineExit(Animator& animator, int pathHash) override;
};

// The name of a hashed state or machine path among those the tests use.
std::string AnimName(int hash);

}  // namespace ff
