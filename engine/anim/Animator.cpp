/*
 * Runs the layered state machines of a controller for one object. Ensure rebuilds the run data
 * when the controller or its revision changes; layers_ and values_ then run parallel to the
 * controller's compiled layers and parameters and share their indices. Setters only store values,
 * and Play only queues a request. Evaluate does the work for a frame: it applies requests,
 * advances states, takes transitions, blends poses, runs the IK callbacks and at last sends the
 * events gathered in hits_. While it runs, evaluating_ blocks both rebuilding and nested steps.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Animator) {
    t.FF_FIELD(controller).FF_FIELD(speed).FF_OP(SetTrigger).FF_OP(ResetTrigger);
}

namespace {
// The tolerance CollectEvents uses, so an exit time and an event at the same instant are judged
// alike.
constexpr double kSlack = AnimationClip::kTimeSlack;
using C = AnimatorController;
}  // namespace

// The system keeps disabled components in its list, so adding this one again on every enabling
// would step it more than once a frame.
void Animator::OnEnable() {
    if (!registered_) {
        registered_ = true;
        world().GetSystem<AnimationSystem>().Add(*this);
    }
}

// The key alone decides what counts as the same problem; a later message under a known key is
// dropped.
void Animator::Report(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) world().log().Error(message);
}

// ---------------------------------------------------------------------------- building

void Animator::Ensure() {
    // Never rebuilt while its own callbacks run: they belong to the instances it would free.
    if (evaluating_) return;
    // Compares the revision as well as the pointer, since a controller can be changed in place. A
    // controller that was taken away also leads to Build, which then just clears the run data.
    if (controller.get() != built_ || (built_ != nullptr && built_->revision() != builtRevision_)) Build();
}

// Starts over: parameters return to their defaults, and states that were playing are dropped
// without exit callbacks. Clearing initialized_ makes the next Evaluate enter the starting states
// again. Queued Play requests are kept.
void Animator::Build() {
    built_ = controller.get();
    builtRevision_ = built_ != nullptr ? built_->revision() : 0;
    layers_.clear();
    values_.clear();
    initialized_ = false;
    if (built_ == nullptr) return;
    // One value per parameter in the controller's order; Param and the conditions index values_ by
    // that position.
    for (const AnimatorParameter& p : built_->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger starts unset, whatever its defaultBool says.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    // Makes an instance belonging to this Animator and copies the preset's fields into it, so
    // callbacks work on the copy and not on the preset. The result is empty when the type does not
    // make a StateMachineBehaviour.
    auto instance = [](const C::ResolvedBehaviour& resolved) {
        Instance out;
        std::unique_ptr<Asset> made = resolved.type->CreateAsset();
        // The cast comes before ownership moves: if it fails, `made` still owns the asset and
        // frees it.
        auto* b = dynamic_cast<StateMachineBehaviour*>(made.get());
        if (b == nullptr) return out;
        out.behaviour.reset(b);
        static_cast<void>(made.release());  // now owned by out.behaviour
        out.type = resolved.type;
        resolved.type->LabelReferences(b);
        // The copier reads the preset only; its signature takes the source as writable.
        if (resolved.preset != nullptr)
            resolved.type->CopyFields(b, const_cast<StateMachineBehaviour*>(resolved.preset), nullptr);
        return out;
    };
    for (const C::Layer& layer : built_->compiled()) {
        LayerRun& run = layers_.emplace_back();
        for (const C::State& s : layer.states) {
            // Added even when the state has no behaviours, because the callbacks find the list by
            // state number; the machines below work the same way.
            Instances& list = run.stateBehaviours.emplace_back();
            for (const C::ResolvedBehaviour& resolved : s.behaviours)
                if (Instance b = instance(resolved); b.behaviour) list.push_back(std::move(b));
        }
        for (const C::Machine& m : layer.machines) {
            Instances& list = run.machineBehaviours.emplace_back();
            for (const C::ResolvedBehaviour& resolved : m.behaviours)
                if (Instance b = instance(resolved); b.behaviour) list.push_back(std::move(b));
        }
    }
}

const C::Layer& Animator::CompiledLayer(int layer) {
    Ensure();
    // Static because a reference into the list is returned. Without a controller, a lookup goes
    // through At on an empty list, just like an index past the last layer.
    static const std::vector<C::Layer> kNone;
    const auto& list = built_ != nullptr ? built_->compiled() : kNone;
    return At(list, layer, "Animator layers");
}

// ---------------------------------------------------------------------------- queries

AnimatorStateInfo Animator::Info(int layer) const {
    // Indexes without a check; GetCurrentAnimatorStateInfo goes through CompiledLayer first, and
    // the other callers pass a layer they are working on.
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // No state has been entered yet, as is the case between a build and the first step.
    if (run.state < 0) return {};
    const C::State& s =
        built_->compiled()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    const bool loop =
        s.clip != nullptr && (s.clip->wrapMode == WrapMode::Loop || s.clip->wrapMode == WrapMode::PingPong);
    // The normalized time is unwrapped: 3 s in a state of 2 s gives 1.5. The speed reported is the
    // state's multiplied by the Animator's.
    return AnimatorStateInfo(s.fullPathHash, s.shortNameHash, static_cast<float>(run.time / s.length),
                             s.length, s.speed * speed, loop);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    (void)CompiledLayer(layer);
    return Info(layer);
}

// True only while a transition with a duration is blending; a change without one leaves no state
// to fade from.
bool Animator::IsInTransition(int layer) {
    (void)CompiledLayer(layer);
    return layers_[static_cast<std::size_t>(layer)].fadeFrom >= 0;
}

int Animator::layerCount() {
    Ensure();
    return built_ != nullptr ? static_cast<int>(built_->compiled().size()) : 0;
}

std::string Animator::GetLayerName(int layer) {
    return CompiledLayer(layer).name;
}

// Gives the first layer of that name, or -1. layerCount brings the build up to date and returns 0
// without a controller, so built_ is not touched then.
int Animator::GetLayerIndex(const std::string& name) {
    for (int i = 0, n = layerCount(); i < n; ++i)
        if (built_->compiled()[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

// ---------------------------------------------------------------------------- requests

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Kept by name: the controller may still change before the animation phase.
    requests_.push_back(PlayRequest{stateName, layer, normalizedTime});
}

// The lookup shared by the setters and getters. An unknown name or another type is logged once per
// name and gives nullptr, on which setters do nothing and getters return 0 or false. Use the
// pointer at once: a rebuild empties values_.
Animator::Value* Animator::Param(const std::string& name, AnimatorParameterType type, const char* call) {
    Ensure();
    const int i = built_ != nullptr ? built_->FindParameter(name) : -1;
    if (i < 0) {
        Report("param:" + name, std::string("Animator.") + call + ": " + gameObject().DebugName() +
                                    " has no parameter '" + name + "'" +
                                    (built_ != nullptr ? "" : " (it has no controller)") +
                                    ": declare it in the controller");
        return nullptr;
    }
    const AnimatorParameterType actual = built_->parameters[static_cast<std::size_t>(i)].type;
    // Types must match exactly; SetFloat does not reach an Int parameter, nor SetBool a trigger.
    if (actual != type) {
        Report("type:" + name, std::string("Animator.") + call + ": parameter '" + name + "' of " +
                                   gameObject().DebugName() + " is a " +
                                   EnumInfoOf<AnimatorParameterType>().NameOf(static_cast<int>(actual)));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(i)];
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Value* v = Param(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Value* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (Value* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
// The trigger stays set across frames until a transition that has it as a condition is taken,
// ResetTrigger clears it or the run data is rebuilt.
void Animator::SetTrigger(const std::string& name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
float Animator::GetFloat(const std::string& name) {
    Value* v = Param(name, AnimatorParameterType::Float, "GetFloat");
    return v != nullptr ? v->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) {
    Value* v = Param(name, AnimatorParameterType::Int, "GetInteger");
    return v != nullptr ? v->i : 0;
}
bool Animator::GetBool(const std::string& name) {
    Value* v = Param(name, AnimatorParameterType::Bool, "GetBool");
    return v != nullptr && v->b;
}

// ---------------------------------------------------------------------------- IK

Animator::Goal& Animator::GoalOf(AvatarIKGoal goal) {
    // A value outside the enum is moved to the nearest valid goal, so the index stays within 0 to
    // 3.
    return goals_[static_cast<std::size_t>(std::clamp(static_cast<int>(goal), 0, 3))];
}
const Animator::Goal& Animator::GoalOf(AvatarIKGoal goal) const {
    return goals_[static_cast<std::size_t>(std::clamp(static_cast<int>(goal), 0, 3))];
}

namespace {
// The finite test is needed because clamp lets NaN through. Infinity also gives 0, not 1.
float Weight(float w) {
    return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    GoalOf(goal).position = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    GoalOf(goal).positionWeight = Weight(weight);
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    // Stored at unit length, so GetIKRotation may return other components than were passed in.
    GoalOf(goal).rotation = rotation.normalized();
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    GoalOf(goal).rotationWeight = Weight(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return GoalOf(goal).position;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return GoalOf(goal).positionWeight;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return GoalOf(goal).rotation;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return GoalOf(goal).rotationWeight;
}
void Animator::SetLookAtPosition(const Vector3& position) {
    lookAtPosition_ = position;
}
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_ = {Weight(weight), Weight(bodyWeight), Weight(headWeight), Weight(eyesWeight),
               Weight(clampWeight)};
}

// ---------------------------------------------------------------------------- the phase

void Animator::StateCallback(int layer, int state, bool enter) {
    // Taken once before the calls, so each behaviour gets the same info. It describes run.state,
    // which must therefore still be the old state on exit and already the new one on enter.
    const AnimatorStateInfo info = Info(layer);
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const C::Layer& compiled = built_->compiled()[static_cast<std::size_t>(layer)];
    auto call = [&](const Instance& i) {
        StateMachineBehaviour& b = *i.behaviour;
        const std::string label = i.type->name() + (enter ? ".OnStateEnter" : ".OnStateExit");
        if (enter) {
            world().Guard(this, label.c_str(), [&] { b.OnStateEnter(*this, info, layer); });
        } else {
            world().Guard(this, label.c_str(), [&] { b.OnStateExit(*this, info, layer); });
        }
    };
    // The state's own behaviours, then those of the machines around it, inner first.
    for (const Instance& i : run.stateBehaviours[static_cast<std::size_t>(state)])
        call(i);
    // Climbs up to and including machine 0, so behaviours on the layer's own machine hear of its
    // states too, although Chain leaves that machine out.
    for (int m = compiled.states[static_cast<std::size_t>(state)].machine; m >= 0;
         m = compiled.machines[static_cast<std::size_t>(m)].parent)
        for (const Instance& i : run.machineBehaviours[static_cast<std::size_t>(m)])
            call(i);
}

// Calls only the behaviours of this one machine; Enter and ChangeState decide which machines are
// told, and in what order.
void Animator::MachineCallback(int layer, int machine, bool enter) {
    const C::Layer& compiled = built_->compiled()[static_cast<std::size_t>(layer)];
    const int hash = compiled.machines[static_cast<std::size_t>(machine)].pathHash;
    for (const Instance& i :
         layers_[static_cast<std::size_t>(layer)].machineBehaviours[static_cast<std::size_t>(machine)]) {
        StateMachineBehaviour& b = *i.behaviour;
        const std::string label = i.type->name() + (enter ? ".OnStateMachineEnter" : ".OnStateMachineExit");
        if (enter) {
            world().Guard(this, label.c_str(), [&] { b.OnStateMachineEnter(*this, hash); });
        } else {
            world().Guard(this, label.c_str(), [&] { b.OnStateMachineExit(*this, hash); });
        }
    }
}

void Animator::CollectEntryEvents(int layer) {
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const C::State& s =
        built_->compiled()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(run.state)];
    if (s.clip == nullptr) return;
    scratch_.clear();
    // The interval is open at its start, so a step from 0 would miss an event at 0; starting from
    // -1 takes it in, along with events up to the entry time. They wait in hits_ until the end of
    // Evaluate.
    s.clip->CollectEvents(-1, run.time, scratch_);
    for (const auto& h : scratch_)
        hits_.push_back(Hit{s.clip, h.index});
}

namespace {
// The machines from the layer's own (excluded) down to the state's, outer first.
std::vector<int> Chain(const C::Layer& layer, int state) {
    // With machine 2 inside 1 inside 0, a state in 2 gives {1, 2}; a state directly in 0 gives an
    // empty list. The walk goes from the inside out, hence the reversal.
    std::vector<int> out;
    if (state < 0) return out;
    for (int m = layer.states[static_cast<std::size_t>(state)].machine; m > 0;
         m = layer.machines[static_cast<std::size_t>(m)].parent)
        out.push_back(m);
    std::reverse(out.begin(), out.end());
    return out;
}
}  // namespace

// For a layer that has no state yet, so nothing is exited. The state and time are set before the
// callbacks because StateCallback reads them. A normalized time of 0.5 in a state of 2 s starts at
// 1 s, and one that is not finite starts at 0.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const C::Layer& compiled = built_->compiled()[static_cast<std::size_t>(layer)];
    run.state = state;
    const float len = compiled.states[static_cast<std::size_t>(state)].length;
    run.time = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * len : 0.0;
    CollectEntryEvents(layer);
    for (int m : Chain(compiled, state))
        MachineCallback(layer, m, true);
    StateCallback(layer, state, true);
}

// Leaves from the inside out and enters from the outside in: old state, its machines, then the new
// machines and the new state. Machines that hold both states are not told.
void Animator::ChangeState(int layer, int to, float normalizedTime, float duration) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const C::Layer& compiled = built_->compiled()[static_cast<std::size_t>(layer)];
    const int from = run.state;
    // Must run while run.state is still the old state, as the info passed is read from it.
    StateCallback(layer, from, false);
    const std::vector<int> left = Chain(compiled, from);
    const std::vector<int> entered = Chain(compiled, to);
    // Counts the shared outer machines. Going from {1, 2} to {1, 3} gives 1, so machine 2 is left,
    // machine 3 entered and machine 1 stays.
    std::size_t common = 0;
    while (common < left.size() && common < entered.size() && left[common] == entered[common])
        ++common;
    for (std::size_t i = left.size(); i-- > common;)
        MachineCallback(layer, left[i], false);

    // Only one outgoing state is kept, so a change during a fade replaces the older one. The old
    // time is saved before run.time is set for the new state, which lets the outgoing clip play on
    // from where it was.
    run.fadeFrom = duration > 0 ? from : -1;
    run.fadeFromTime = run.time;
    run.fadeElapsed = 0;
    run.fadeDuration = duration;
    run.state = to;
    const float len = compiled.states[static_cast<std::size_t>(to)].length;
    run.time = std::isfinite(normalizedTime) ? static_cast<double>(normalizedTime) * len : 0.0;
    CollectEntryEvents(layer);
    for (std::size_t i = common; i < entered.size(); ++i)
        MachineCallback(layer, entered[i], true);
    StateCallback(layer, to, true);
}

void Animator::ApplyRequests() {
    if (requests_.empty()) return;
    // Moved out first because the callbacks below may call Play; such requests collect in the
    // emptied list and wait for the next step.
    std::vector<PlayRequest> requests = std::move(requests_);
    requests_.clear();
    const auto& layers = built_->compiled();
    for (const PlayRequest& r : requests) {
        int layer = r.layer;
        int state = -1;
        if (layer >= 0) {
            if (static_cast<std::size_t>(layer) >= layers.size()) {
                Report("layer:" + std::to_string(layer), "Animator.Play: " + gameObject().DebugName() +
                                                             " has no layer " + std::to_string(layer));
                continue;
            }
            state = built_->FindState(layer, r.name);
        } else {
            // A negative layer searches from the first layer on. The loop stops once a state is
            // found, which leaves `layer` at the one that has it.
            for (std::size_t i = 0; i < layers.size() && state < 0; ++i) {
                state = built_->FindState(static_cast<int>(i), r.name);
                layer = static_cast<int>(i);
            }
        }
        if (state < 0) {
            Report("state:" + r.name, "Animator.Play: the controller of " + gameObject().DebugName() +
                                          " has no state '" + r.name + "': add it or fix the name");
            continue;
        }
        LayerRun& run = layers_[static_cast<std::size_t>(layer)];
        if (run.state == state && !std::isfinite(r.normalizedTime)) continue;  // already playing
        if (run.state < 0) {
            Enter(layer, state, r.normalizedTime);
        } else if (run.state == state) {
            // A request for the state already playing only moves its time: no exit or enter
            // callbacks run and no entry events are queued.
            run.time = static_cast<double>(r.normalizedTime) *
                       layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].length;
        } else {
            ChangeState(layer, state, r.normalizedTime, 0);
        }
        // Ends a fade that was under way. The held flag makes Evaluate skip this layer's advance
        // once, so the frame shows the time asked for.
        run.fadeFrom = -1;
        run.held = true;
    }
}

// The conditions must hold together. A transition without conditions passes, which leaves the
// decision to its exit time.
bool Animator::Holds(const C::Transition& t) const {
    for (const C::Condition& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        // An Int is widened so that Greater and Less can use a fractional threshold: 3 is greater
        // than 2.5.
        const float number = c.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears just the triggers this transition asked for; others stay set for later transitions.
void Animator::Consume(const C::Transition& t) {
    for (const C::Condition& c : t.conditions)
        if (c.type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
}

// Takes the first match, any-state transitions before the state's own, each in list order. `prev`
// and `cur` are the unwrapped state times before and after the step. The result points into the
// compiled controller.
const C::Transition* Animator::Pick(int layer, double prev, double cur) {
    const C::Layer& compiled = built_->compiled()[static_cast<std::size_t>(layer)];
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const C::State& s = compiled.states[static_cast<std::size_t>(run.state)];
    const double len = s.length;
    auto exitMet = [&](const C::Transition& t) {
        if (!t.hasExitTime) return true;
        const double e = t.exitTime;
        // From one pass up, the exit time is a threshold that stays met: 1 in a state of 2 s holds
        // from 2 s on, so conditions may still come true later.
        if (e >= 1) return cur + kSlack >= e * len;
        // Below one pass the exit time comes round on every loop: met on the frame that passes it.
        const double k = std::floor((cur + kSlack) / len - e);
        if (k < 0) return false;
        // The latest time the exit point came round. With exit time 0.75 and length 2, a step from
        // 3.4 to 3.6 gives k = 1 and a point at 3.5, which is met. The step from 3.6 to 3.8 finds
        // 3.5 again, but it lies before `prev`, so it is not.
        const double at = (k + e) * len;
        return prev + kSlack < at;
    };
    for (const C::Transition& t : compiled.anyState)
        if (t.destination != run.state && exitMet(t) && Holds(t)) return &t;
    for (const C::Transition& t : s.transitions)
        if (exitMet(t) && Holds(t)) return &t;
    return nullptr;
}

void Animator::Evaluate(double seconds) {
    if (evaluating_) {
        // From one of its own callbacks: a nested step would reuse the lists being walked.
        Report("reentry",
               "Animator.Evaluate: " + gameObject().DebugName() +
                   " was asked to step while it is being stepped (from its own callback); ignored");
        return;
    }
    // Has to come before evaluating_ is set, since Ensure does nothing while the flag is up.
    Ensure();
    if (built_ == nullptr) return;
    evaluating_ = true;
    // Lowers the flag on every way out, including an exception; left up, it would refuse all later
    // steps.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{evaluating_};
    hits_.clear();
    const auto& layers = built_->compiled();
    double step = seconds * static_cast<double>(speed);
    if (!std::isfinite(step)) {
        Report("speed", "Animator: speed " + std::to_string(speed) + " of " + gameObject().DebugName() +
                            " is not a number; it holds still until the speed is one");
        // A NaN added to the state times would stay in them, so the step becomes 0 instead.
        step = 0;
    }

    if (!initialized_) {
        initialized_ = true;
        // A state asked for before the first frame is entered in place of the default.
        std::vector<bool> asked(layers.size(), false);
        // Finds each request's layer as ApplyRequests does. Without this the default state would
        // be entered and left again in the same frame, with its callbacks and entry events.
        for (const PlayRequest& r : requests_) {
            for (std::size_t i = 0; i < layers.size(); ++i) {
                if (r.layer >= 0 && r.layer != static_cast<int>(i)) continue;
                if (built_->FindState(static_cast<int>(i), r.name) < 0) continue;
                asked[i] = true;
                break;
            }
        }
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (!asked[i] && layers[i].defaultState >= 0)
                Enter(static_cast<int>(i), layers[i].defaultState, kKeepTime);
        ApplyRequests();
        // The first step advances nothing, so a hold has no use here and would cost the layer its
        // advance in the next frame.
        for (LayerRun& run : layers_)
            run.held = false;
    } else {
        // Requests first; a layer one of them moved does not advance this frame.
        ApplyRequests();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            LayerRun& run = layers_[i];
            // Reads and clears the hold in one go, so it lasts for one step.
            if (run.state < 0 || std::exchange(run.held, false)) continue;
            const C::State& s = layers[i].states[static_cast<std::size_t>(run.state)];
            const double prev = run.time;
            // A negative speed runs the time backwards, for which CollectEvents finds no events.
            run.time += step * static_cast<double>(s.speed);
            if (run.fadeFrom >= 0) {
                // The outgoing state plays on at its own speed for the blend, but its events are
                // no longer collected and its transitions no longer tested.
                run.fadeFromTime +=
                    step *
                    static_cast<double>(layers[i].states[static_cast<std::size_t>(run.fadeFrom)].speed);
                // The fade follows the Animator's speed but not the state's, and takes the
                // absolute value so that it also finishes when playing backwards.
                run.fadeElapsed += std::abs(step);
                if (run.fadeElapsed + kSlack >= run.fadeDuration) run.fadeFrom = -1;
            }
            if (s.clip != nullptr) {
                scratch_.clear();
                // Collected before transitions are tested, so a state that is left this frame
                // still sends the events of its last step, ahead of those of the state entered.
                s.clip->CollectEvents(prev, run.time, scratch_);
                for (const auto& h : scratch_)
                    hits_.push_back(Hit{s.clip, h.index});
            }
            if (const C::Transition* t = Pick(static_cast<int>(i), prev, run.time)) {
                // Triggers are cleared before the change, so one that its callbacks set again
                // survives for a later step. A layer takes at most one transition a step.
                Consume(*t);
                ChangeState(static_cast<int>(i), t->destination, kKeepTime, t->duration);
            }
        }
    }

    // Poses: each layer over the ones below it; a transition blends out the state it left.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const LayerRun& run = layers_[i];
        if (run.state < 0) continue;
        const C::State& s = layers[i].states[static_cast<std::size_t>(run.state)];
        float w = 1;
        if (run.fadeFrom >= 0 && run.fadeDuration > 0) {
            // The two weights add up to 1: 0.1 s into a fade of 0.4 s gives the new state 0.25 and
            // the old one 0.75. On the frame of the change nothing has elapsed, so the old pose
            // still shows in full.
            w = static_cast<float>(std::clamp(run.fadeElapsed / run.fadeDuration, 0.0, 1.0));
            const C::State& f = layers[i].states[static_cast<std::size_t>(run.fadeFrom)];
            if (f.clip != nullptr && w < 1)
                pose_.Add(*this, *f.clip, f.clip->LocalTime(run.fadeFromTime), 1 - w);
        }
        if (s.clip != nullptr) pose_.Add(*this, *s.clip, s.clip->LocalTime(run.time), w);
        pose_.Apply();
    }

    // The IK pass, layer by layer, on the behaviours of this object that take it.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i].ikPass) continue;
        // The targets are gathered before any of them is called, because a callback may change the
        // component list being walked. Those disabled or being destroyed by then are skipped
        // below.
        ikTargets_.clear();
        for (const auto& c : gameObject().components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b != nullptr && b->HasHook(kHookOnAnimatorIK)) ikTargets_.push_back(b);
        }
        inIKPass_ = true;
        for (Behaviour* b : ikTargets_) {
            if (b->destroying() || !b->isActiveAndEnabled()) continue;
            const int layer = static_cast<int>(i);
            world().Guard(b, "OnAnimatorIK", [b, layer] { b->OnAnimatorIK(layer); });
        }
        inIKPass_ = false;
    }

    // Sent last, so the operations run with this frame's pose and IK callbacks done, and no layer
    // is being advanced meanwhile.
    for (const Hit& h : hits_) {
        // An operation called by an earlier event may have destroyed this Animator; the remaining
        // events are then dropped.
        if (destroying()) break;
        // The index was taken earlier in the step, and callbacks since then may have shortened the
        // clip's event list.
        if (h.index >= 0 && static_cast<std::size_t>(h.index) < h.clip->events.size())
            sender_.Send(*this, *h.clip, h.clip->events[static_cast<std::size_t>(h.index)]);
    }
}

}  // namespace ff
