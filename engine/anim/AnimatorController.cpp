/*
 * Turns the authored records of an AnimatorController (parameters, layers, nested state machines,
 * transitions, behaviours) into flat, index-based tables. Prepare indexes the parameters first,
 * then hands each layer to a temporary LayerBuilder, which numbers the states and machines, picks
 * the state each machine is entered at, resolves transitions and behaviours, and fills the name
 * table last. The builder keeps the first problem it meets as text, and Prepare returns that text,
 * or an empty string on success. FindState and FindParameter read the resulting tables, so they
 * find nothing until Prepare has run, and edits to the records need another Prepare.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <memory>

#include "engine/anim/AnimatorStateInfo.h"

namespace ff {

FF_REGISTER(AnimatorParameter) {
    t.FF_FIELD(name).FF_FIELD(type).FF_FIELD(defaultFloat).FF_FIELD(defaultInt).FF_FIELD(defaultBool);
}

FF_REGISTER(AnimatorCondition) {
    t.FF_FIELD(parameter).FF_FIELD(mode).FF_FIELD(threshold);
}

FF_REGISTER(AnimatorTransition) {
    t.FF_FIELD(destination).FF_FIELD(hasExitTime).FF_FIELD(exitTime).FF_FIELD(duration).FF_FIELD(conditions);
}

FF_REGISTER(AnimatorBehaviourEntry) {
    t.FF_FIELD(type).FF_FIELD(preset);
}

// `length` matters only for a state without a clip: Declare takes the clip's length whenever there
// is one.
FF_REGISTER(AnimatorState) {
    t.FF_FIELD(name)
        .FF_FIELD(clip)
        .FF_FIELD(length)
        .FF_FIELD(speed)
        .FF_FIELD(transitions)
        .FF_FIELD(behaviours);
}

FF_REGISTER(AnimatorStateMachine) {
    t.FF_FIELD(name).FF_FIELD(defaultState).FF_FIELD(states).FF_FIELD(stateMachines).FF_FIELD(behaviours);
}

FF_REGISTER(AnimatorLayer) {
    t.FF_FIELD(name).FF_FIELD(ikPass).FF_FIELD(stateMachine).FF_FIELD(anyStateTransitions);
}

// Only the authored records are listed. The compiled layers, the parameter index and the revision
// are derived from them by Prepare.
FF_REGISTER(AnimatorController) {
    t.FF_FIELD(parameters).FF_FIELD(layers);
}

namespace {

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// Builds one layer's tables from its records; stops at the first problem.
class LayerBuilder {
public:
    using C = AnimatorController;
    LayerBuilder(C::Layer& layer, const std::map<std::string, int, std::less<>>& params,
                 const std::vector<AnimatorParameter>& paramDefs, std::string where)
        : layer_(layer), params_(params), paramDefs_(paramDefs), where_(std::move(where)) {}

    // Returns the problem, or an empty string. The order matters: Declare has to number the whole
    // tree before anything is resolved, because a transition may name a state that comes later or
    // sits in another machine, and a destination that is a machine needs that machine's entry
    // state.
    std::string Build(const AnimatorLayer& src) {
        Declare(src.stateMachine, -1, src.name, where_);
        if (!problem_.empty()) return problem_;
        // The table gets its full size before the first Entry call, since Entry holds a reference
        // to its slot while it recurses, and growing the vector then would leave that reference
        // dangling.
        for (std::size_t m = 0; m < scopes_.size() && problem_.empty(); ++m)
            entries_.push_back(-2);
        for (std::size_t m = 0; m < scopes_.size() && problem_.empty(); ++m)
            Entry(static_cast<int>(m));
        if (!problem_.empty()) return problem_;
        // Already worked out by the loop above, so this only reads the stored answer. It is -1 for
        // a layer with no states at all, which is allowed.
        layer_.defaultState = Entry(0);
        for (std::size_t i = 0; i < layer_.states.size() && problem_.empty(); ++i) {
            const AnimatorState& s = *srcStates_[i];
            const int machine = layer_.states[i].machine;
            const std::string where = StateWhere(static_cast<int>(i));
            for (std::size_t k = 0; k < s.transitions.size() && problem_.empty(); ++k)
                layer_.states[i].transitions.push_back(Transition(
                    s.transitions[k], machine, where + ", transitions[" + std::to_string(k) + "]"));
            Behaviours(s.behaviours, layer_.states[i].behaviours, where);
        }
        for (std::size_t m = 0; m < scopes_.size() && problem_.empty(); ++m)
            Behaviours(scopes_[m].src->behaviours, layer_.machines[m].behaviours, scopes_[m].where);
        // These transitions belong to no machine, so their destinations are looked up from machine
        // 0, the root: a nested state has to be written with its path, such as "Ground.Run".
        for (std::size_t k = 0; k < src.anyStateTransitions.size() && problem_.empty(); ++k)
            layer_.anyState.push_back(Transition(
                src.anyStateTransitions[k], 0, where_ + ", anyStateTransitions[" + std::to_string(k) + "]"));
        if (!problem_.empty()) return problem_;
        Names();
        return {};
    }

private:
    // The build-time side of one machine, at the same index as its entry in layer_.machines. `src`
    // points into the controller's own records, so these must not move while the layer is built.
    struct Scope {
        const AnimatorStateMachine* src = nullptr;
        std::string where;
        std::map<std::string, std::pair<bool, int>, std::less<>> names;  // name -> (is a state, index)
    };

    // Keeps the first problem and ignores later ones, so a caller may carry on after a failure
    // without hiding the cause. The loops stop by testing whether problem_ is still empty.
    void Fail(const std::string& where, const std::string& what) {
        if (problem_.empty()) problem_ = where + ": " + what;
    }

    std::string StateWhere(int state) const {
        return where_ + ", state " +
               Quoted(Relative(layer_.states[static_cast<std::size_t>(state)].fullPath));
    }
    // Cuts off the layer's name: "Base.Ground.Run" becomes "Ground.Run". The first dot is the
    // right place to cut because Prepare refuses layer names that contain one.
    std::string Relative(const std::string& fullPath) const {
        const std::size_t dot = fullPath.find('.');
        return dot == std::string::npos ? fullPath : fullPath.substr(dot + 1);
    }

    // States and sub-machines of one machine share a single set of names, because Resolve looks
    // both up in the same map. The same name may be used again in another machine.
    bool CheckName(const std::string& name, const std::string& where, const char* what, Scope& scope) {
        if (name.empty()) {
            Fail(where, std::string("a ") + what + " needs a name");
        } else if (name.find('.') != std::string::npos) {
            Fail(where, std::string("the ") + what + " name " + Quoted(name) +
                            " has a '.', which separates the parts of a path: rename it");
        } else if (scope.names.count(name) != 0) {
            Fail(where, "two states or state machines here are named " + Quoted(name) + ": rename one");
        } else {
            return true;
        }
        return false;
    }

    // Adds a machine, then its own states, then its sub-machines depth first, and returns the
    // machine's index even after a failure. A parent therefore has a lower index than its
    // children, and the root is 0 with parent -1.
    int Declare(const AnimatorStateMachine& src, int parent, const std::string& path,
                const std::string& where) {
        const int m = static_cast<int>(layer_.machines.size());
        // For the root, `path` is the layer's name; the root machine's own `name` is not used. A
        // state "Run" in sub-machine "Ground" of layer "Base" gets the full path
        // "Base.Ground.Run".
        layer_.machines.push_back(C::Machine{path, AnimatorStateInfo::StringToHash(path), parent, {}});
        scopes_.push_back(Scope{&src, where, {}});
        for (std::size_t i = 0; i < src.states.size() && problem_.empty(); ++i) {
            const AnimatorState& s = src.states[i];
            const std::string at = where + ", states[" + std::to_string(i) + "]";
            // The scope is looked up by index each time instead of being kept as a reference,
            // because the recursive Declare calls below add to scopes_ and may move its elements.
            if (!CheckName(s.name, at, "state", scopes_[static_cast<std::size_t>(m)])) return m;
            C::State st;
            st.name = s.name;
            st.fullPath = path + "." + s.name;
            st.shortNameHash = AnimatorStateInfo::StringToHash(st.name);
            st.fullPathHash = AnimatorStateInfo::StringToHash(st.fullPath);
            st.machine = m;
            st.clip = s.clip.get();
            // A state with length 2 and a clip of 0.8 gets 0.8. The value is copied, so a later
            // change to the clip's length shows only after another Prepare.
            st.length = st.clip != nullptr ? st.clip->length : s.length;
            st.speed = s.speed;
            if (!std::isfinite(st.length) || st.length <= 0) {
                Fail(at, "state " + Quoted(s.name) + " needs a length above 0 (its own, or its clip's)");
                return m;
            }
            if (!std::isfinite(st.speed)) {
                Fail(at, "state " + Quoted(s.name) + " has a speed that is not a number");
                return m;
            }
            // The index is the size of the state list before the push, so this has to come before
            // push_back.
            scopes_[static_cast<std::size_t>(m)].names[s.name] = {true,
                                                                  static_cast<int>(layer_.states.size())};
            layer_.states.push_back(std::move(st));
            srcStates_.push_back(&s);
        }
        for (std::size_t i = 0; i < src.stateMachines.size() && problem_.empty(); ++i) {
            const AnimatorStateMachine& sub = src.stateMachines[i];
            const std::string at = where + ", stateMachines[" + std::to_string(i) + "]";
            if (!CheckName(sub.name, at, "state machine", scopes_[static_cast<std::size_t>(m)])) return m;
            const int child = Declare(sub, m, path + "." + sub.name, at + " " + Quoted(sub.name));
            scopes_[static_cast<std::size_t>(m)].names[sub.name] = {false, child};
        }
        return m;
    }

    // The state a machine is entered at.
    int Entry(int m) {
        // Each answer is worked out once and stored. A named default that is itself a machine is
        // followed down to that machine's entry, so a default "Ground" whose first state is "Idle"
        // gives the index of "Ground.Idle".
        int& e = entries_[static_cast<std::size_t>(m)];
        if (e != -2) return e;
        e = -1;
        const Scope& scope = scopes_[static_cast<std::size_t>(m)];
        const std::string& wanted = scope.src->defaultState;
        if (!wanted.empty()) {
            auto it = scope.names.find(wanted);
            if (it == scope.names.end()) {
                Fail(scope.where, "default state " + Quoted(wanted) + " does not exist" + Here(scope));
                return -1;
            }
            e = it->second.first ? it->second.second : Entry(it->second.second);
        } else if (!scope.src->states.empty()) {
            // Without a named default, the machine's own first state goes before any sub-machine.
            // Declare has registered every name by now, so at() finds it.
            e = scope.names.at(scope.src->states.front().name).second;
        } else {
            for (const AnimatorStateMachine& sub : scope.src->stateMachines) {
                e = Entry(scope.names.at(sub.name).second);
                if (e >= 0) break;
            }
        }
        // The root may be empty, but each sub-machine must lead to a state. Resolve and Names rely
        // on this when they use a machine's entry as a state index.
        if (e < 0 && m != 0) Fail(scope.where, "a state machine needs at least one state to enter");
        return e;
    }

    static std::string Here(const Scope& scope) {
        if (scope.names.empty()) return " (there are no states here)";
        std::string list;
        for (const auto& [name, what] : scope.names)
            list += (list.empty() ? "" : ", ") + name;
        return " (here: " + list + ")";
    }

    // A destination from machine `m` outwards: "Name" or "Sub.Name".
    int Resolve(int m, const std::string& dest) {
        // Tries the whole path in machine `m`, then in its parent, up to the root, so the nearest
        // match wins. From "Ground", "Air.Fall" finds no "Air" inside Ground, moves to the root,
        // steps into Air and returns the index of Fall. An empty destination gives -1, because no
        // state or machine has an empty name.
        for (int at = m; at >= 0; at = layer_.machines[static_cast<std::size_t>(at)].parent) {
            int cur = at;
            std::size_t start = 0;
            while (true) {
                const std::size_t dot = dest.find('.', start);
                const std::string part =
                    dest.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
                const auto& names = scopes_[static_cast<std::size_t>(cur)].names;
                auto it = names.find(part);
                if (it == names.end()) break;
                const bool last = dot == std::string::npos;
                // A state has nothing inside it, so a path that goes on past one fails here and
                // the search moves to the parent.
                if (it->second.first) {
                    if (last) return it->second.second;
                    break;
                }
                cur = it->second.second;
                // A path that ends on a machine means the state that machine is entered at.
                if (last) return Entry(cur);
                start = dot + 1;
            }
        }
        return -1;
    }

    C::Transition Transition(const AnimatorTransition& t, int machine, const std::string& where) {
        C::Transition out;
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        out.duration = t.duration;
        out.destination = Resolve(machine, t.destination);
        // Returns early with destination -1. The caller still stores this transition, but the
        // recorded problem makes Prepare discard the compiled layers.
        if (out.destination < 0) {
            Fail(where, "unknown destination " + Quoted(t.destination) +
                            Here(scopes_[static_cast<std::size_t>(machine)]));
            return out;
        }
        // isfinite also turns away NaN and infinity, which a plain test for below zero would let
        // through. Both values are checked even when hasExitTime is false.
        if (!std::isfinite(t.exitTime) || t.exitTime < 0) Fail(where, "exitTime cannot be negative");
        if (!std::isfinite(t.duration) || t.duration < 0) Fail(where, "duration cannot be negative");
        if (!t.hasExitTime && t.conditions.empty())
            Fail(where, "a transition needs an exit time or a condition, or it would fire every frame");
        for (std::size_t i = 0; i < t.conditions.size(); ++i) {
            const AnimatorCondition& c = t.conditions[i];
            const std::string at = where + ", conditions[" + std::to_string(i) + "]";
            auto p = params_.find(c.parameter);
            if (p == params_.end()) {
                Fail(at, "unknown parameter " + Quoted(c.parameter) +
                             ": declare it in the controller's parameters");
                continue;
            }
            const AnimatorParameterType type = paramDefs_[static_cast<std::size_t>(p->second)].type;
            const bool isSwitch =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            // Bool and Trigger take If and IfNot; Int and Float take Greater and Less; Equals and
            // NotEqual are for Int alone. A mode value outside the enum matches no case and is
            // refused as well.
            bool fits = false;
            switch (c.mode) {
                case AnimatorConditionMode::If:
                case AnimatorConditionMode::IfNot:
                    fits = isSwitch;
                    break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                    fits = !isSwitch;
                    break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual:
                    fits = type == AnimatorParameterType::Int;
                    break;
            }
            if (!fits) {
                Fail(at,
                     "mode " +
                         std::string(EnumInfoOf<AnimatorConditionMode>().NameOf(static_cast<int>(c.mode))) +
                         " does not apply to the " +
                         EnumInfoOf<AnimatorParameterType>().NameOf(static_cast<int>(type)) + " parameter " +
                         Quoted(c.parameter));
                continue;
            }
            // The condition stores the parameter's position in `parameters`, not its name, so
            // reordering the parameters calls for another Prepare.
            out.conditions.push_back(C::Condition{p->second, type, c.mode, c.threshold});
        }
        return out;
    }

    void Behaviours(const std::vector<AnimatorBehaviourEntry>& src, std::vector<C::ResolvedBehaviour>& out,
                    const std::string& where) {
        const TypeInfo& base = TypeOf<StateMachineBehaviour>();
        for (std::size_t i = 0; i < src.size() && problem_.empty(); ++i) {
            const AnimatorBehaviourEntry& e = src[i];
            const std::string at = where + ", behaviours[" + std::to_string(i) + "]";
            C::ResolvedBehaviour resolved;
            if (e.preset) {
                resolved.preset = e.preset.get();
                // Finds the preset's most derived registered asset type: a candidate replaces the
                // current one only if it derives from it. The registry's order does not matter
                // along one line of inheritance, since a base met after its derived type is passed
                // over.
                for (const TypeInfo* t : TypeRegistry::Instance().All())
                    if (t->isAsset() && t->IsInstance(resolved.preset) &&
                        (resolved.type == nullptr || t->IsA(*resolved.type)))
                        resolved.type = t;
                // A type given beside a preset is accepted only when it names exactly the type
                // found, not one of its bases.
                if (!e.type.empty() && (resolved.type == nullptr || resolved.type->name() != e.type)) {
                    Fail(at, "the preset is a " + (resolved.type ? resolved.type->name() : std::string("?")) +
                                 ", not a " + e.type + ": give the type or the preset, not both");
                    return;
                }
            } else if (e.type.empty()) {
                Fail(at,
                     "a state behaviour needs a \"type\" (a class derived from StateMachineBehaviour) or a "
                     "\"preset\" (the id of one in the library)");
                return;
            } else {
                resolved.type = TypeRegistry::Instance().Find(e.type);
                if (resolved.type == nullptr || !resolved.type->registered()) {
                    Fail(at, "unknown state behaviour type " + Quoted(e.type));
                    return;
                }
                if (!resolved.type->isAsset() || !resolved.type->IsA(base)) {
                    Fail(at, Quoted(e.type) +
                                 " is not a state behaviour: it does not derive from StateMachineBehaviour");
                    return;
                }
            }
            // Tries to create an instance now and only tests the result for null, so a type that
            // cannot be made is reported while preparing instead of when the state machines run.
            if (resolved.type == nullptr || !resolved.type->CreateAsset()) {
                Fail(at, "state behaviour " + Quoted(e.type) + " cannot be made: it is abstract");
                return;
            }
            out.push_back(resolved);
        }
    }

    // emplace leaves an existing key alone, so the order of these loops sets the priority: full
    // and layer-relative paths, then bare state names, then machines. With "Ground.Idle" declared
    // before "Air.Idle", plain "Idle" finds the one in Ground.
    void Names() {
        for (std::size_t i = 0; i < layer_.states.size(); ++i) {
            const C::State& s = layer_.states[i];
            layer_.byName.emplace(s.fullPath, static_cast<int>(i));
            layer_.byName.emplace(Relative(s.fullPath), static_cast<int>(i));
        }
        for (std::size_t i = 0; i < layer_.states.size(); ++i)
            layer_.byName.emplace(layer_.states[i].name, static_cast<int>(i));
        // Starts at 1 because the root's path is just the layer's name, which is not offered as a
        // state name. A machine's names lead to its entry state, and a state with the same bare
        // name wins over it.
        for (std::size_t m = 1; m < layer_.machines.size(); ++m) {
            const std::string& path = layer_.machines[m].path;
            const int entry = entries_[m];
            layer_.byName.emplace(path, entry);
            layer_.byName.emplace(Relative(path), entry);
            layer_.byName.emplace(path.substr(path.rfind('.') + 1), entry);
        }
    }

    C::Layer& layer_;
    const std::map<std::string, int, std::less<>>& params_;
    const std::vector<AnimatorParameter>& paramDefs_;
    std::string where_;
    std::string problem_;
    std::vector<Scope> scopes_;
    // The authored record of each compiled state, at the same index as layer_.states; Build reads
    // the transitions and behaviours from it.
    std::vector<const AnimatorState*> srcStates_;
    std::vector<int> entries_;  // -2: not worked out yet
};

}  // namespace

std::string AnimatorController::Prepare() {
    // Raised on every call, failed ones included, so whoever noted the revision it was built from
    // can tell that the tables have changed.
    ++revision_;
    compiled_.clear();
    parameterIndex_.clear();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = "parameters[" + std::to_string(i) + "]";
        if (parameters[i].name.empty()) return where + ": a parameter needs a name";
        if (!parameterIndex_.emplace(parameters[i].name, static_cast<int>(i)).second)
            return where + ": two parameters are named " + Quoted(parameters[i].name);
    }
    std::map<std::string, int, std::less<>> layerNames;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const AnimatorLayer& src = layers[i];
        const std::string where = "layers[" + std::to_string(i) + "] " + Quoted(src.name);
        if (src.name.empty() || src.name.find('.') != std::string::npos)
            return "layers[" + std::to_string(i) + "]: a layer needs a name without '.'";
        if (!layerNames.emplace(src.name, static_cast<int>(i)).second)
            return where + ": two layers are named " + Quoted(src.name);
        // The builder writes through this reference, which holds for the rest of this pass because
        // nothing else is added to compiled_ until the next layer.
        Layer& layer = compiled_.emplace_back();
        layer.name = src.name;
        layer.ikPass = src.ikPass;
        std::string problem = LayerBuilder(layer, parameterIndex_, parameters, where).Build(src);
        if (!problem.empty()) {
            compiled_.clear();
            return problem;
        }
    }
    return {};
}

// Accepts a full path, a path without the layer's name, or a bare name; a machine's name gives its
// entry state. Returns -1 for an unknown name or a layer out of range, which includes every layer
// before Prepare.
int AnimatorController::FindState(int layer, std::string_view name) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= compiled_.size()) return -1;
    const auto& names = compiled_[static_cast<std::size_t>(layer)].byName;
    auto it = names.find(name);
    return it == names.end() ? -1 : it->second;
}

// Returns the position in `parameters`, or -1 if the name is unknown. The map's std::less<>
// comparison lets a string_view be looked up without building a std::string.
int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

}  // namespace ff
