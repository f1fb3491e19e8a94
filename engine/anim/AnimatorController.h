#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"

namespace ff {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
FF_ENUM(AnimatorParameterType, {"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3})

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
FF_ENUM(AnimatorConditionMode, {"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4},
        {"NotEqual", 5})

// ---- the records a library file writes --------------------------------------------------

struct AnimatorParameter {
    FF_CLASS(AnimatorParameter, void)
public:
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    FF_CLASS(AnimatorCondition, void)
public:
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// To `destination`: a state or sub-state machine (entered at its default) by name, looked
// up in the state's own machine first, then in the machines around it; "Sub.State" names
// one inside a sub-state machine.
struct AnimatorTransition {
    FF_CLASS(AnimatorTransition, void)
public:
    std::string destination;
    bool hasExitTime = true;
    float exitTime = 1;  // normalised time of the state; below 1 it is met on every loop
    float duration = 0;  // seconds the poses blend (the callbacks come at its start)
    std::vector<AnimatorCondition> conditions;
};

// A behaviour class by name, or a preset (a behaviour asset with field values) to copy.
struct AnimatorBehaviourEntry {
    FF_CLASS(AnimatorBehaviourEntry, void)
public:
    std::string type;
    Ref<StateMachineBehaviour> preset;
};

struct AnimatorState {
    FF_CLASS(AnimatorState, void)
public:
    std::string name;
    Ref<AnimationClip> clip;  // optional: without one the state simply lasts `length`
    float length = 1;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorBehaviourEntry> behaviours;
};

struct AnimatorStateMachine {
    FF_CLASS(AnimatorStateMachine, void)
public:
    std::string name;          // for sub-state machines; a layer's machine takes the layer's
    std::string defaultState;  // a state or sub-state machine here; empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateMachine> stateMachines;
    std::vector<AnimatorBehaviourEntry> behaviours;
};

struct AnimatorLayer {
    FF_CLASS(AnimatorLayer, void)
public:
    std::string name;
    bool ikPass = false;  // the Animator calls OnAnimatorIK(layer index) after evaluating
    AnimatorStateMachine stateMachine;
    // Checked from whatever state plays, before that state's own transitions.
    std::vector<AnimatorTransition> anyStateTransitions;
};

// Layers of state machines, their parameters and the state behaviours attached to them.
// Prepare() checks every name and link and builds the flat tables the Animator runs on.
class AnimatorController : public Asset {
    FF_CLASS(AnimatorController, Asset)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    std::string Prepare() override;

    // ---- built by Prepare ----
    struct Condition {
        int parameter = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int destination = -1;  // the state entered
        bool hasExitTime = true;
        float exitTime = 1;
        float duration = 0;
        std::vector<Condition> conditions;
    };
    struct ResolvedBehaviour {
        const TypeInfo* type = nullptr;
        const StateMachineBehaviour* preset = nullptr;
    };
    struct State {
        std::string name;
        std::string fullPath;  // "Layer.Sub.State"
        int shortNameHash = 0;
        int fullPathHash = 0;
        int machine = 0;
        AnimationClip* clip = nullptr;
        float length = 1;
        float speed = 1;
        std::vector<Transition> transitions;
        std::vector<ResolvedBehaviour> behaviours;
    };
    struct Machine {
        std::string path;  // "Layer.Sub"; the layer's own machine is just "Layer"
        int pathHash = 0;
        int parent = -1;
        std::vector<ResolvedBehaviour> behaviours;
    };
    struct Layer {
        std::string name;
        bool ikPass = false;
        int defaultState = -1;  // -1: the layer has no states
        std::vector<State> states;
        std::vector<Machine> machines;  // [0] is the layer's own
        std::vector<Transition> anyState;
        std::map<std::string, int, std::less<>> byName;  // full path, path within the layer, own name
    };

    [[nodiscard]] const std::vector<Layer>& compiled() const { return compiled_; }
    // Counts the times the tables were built, so an Animator sees a controller prepared again.
    [[nodiscard]] int revision() const { return revision_; }
    // A state (or a sub-state machine's entry state) of a layer by name; -1 when absent.
    [[nodiscard]] int FindState(int layer, std::string_view name) const;
    // -1 when absent.
    [[nodiscard]] int FindParameter(std::string_view name) const;

private:
    std::vector<Layer> compiled_;
    int revision_ = 0;
    std::map<std::string, int, std::less<>> parameterIndex_;
};

}  // namespace ff
