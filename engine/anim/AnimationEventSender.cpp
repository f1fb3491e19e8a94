/*
 * Delivers one animation event by looking up its operation by name on each behaviour of the
 * owner's object, fitting the event's values to the operation's parameters and calling it through
 * the World. A behaviour without the operation is passed over, and one whose parameters do not fit
 * is skipped while the others are still called. Both kinds of problem share one set of logged
 * keys, kept apart by the prefixes "arg:" and "op:".
 */
#include "engine/anim/AnimationEventSender.h"

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace ff {

namespace {
ArgKind KindOf(AnimationEventArgument a) {
    switch (a) {
        case AnimationEventArgument::Int:
            return ArgKind::Int;
        case AnimationEventArgument::Float:
            return ArgKind::Float;
        case AnimationEventArgument::String:
            return ArgKind::String;
        case AnimationEventArgument::None:
            break;
    }
    return ArgKind::None;
}
// Wording for the error message: the kind name for no parameters, the type name for one, the whole
// signature for several.
std::string ArgsText(const OperationInfo& op) {
    if (op.arity() == 0) return ArgKindName(ArgKind::None);
    if (op.arity() == 1) return OpParamTypeName(op.params[0]);
    return op.Signature();
}

// The event's values for the operation's parameters; false with what the event passes when
// they do not fit.
bool MakeArgs(const OperationInfo& op, const AnimationEvent& event, std::vector<OpArg>& args,
              std::string& problem) {
    // The list, when there is one, takes the place of the single argument. The text of what is
    // passed is built before the fit is known, because every false return below leaves it for the
    // caller's message.
    if (!event.arguments.empty()) {
        problem = "passes (";
        for (std::size_t i = 0; i < event.arguments.size(); ++i) {
            const char* kind = EnumInfoOf<BindingArgument>().NameOf(static_cast<int>(event.arguments[i].argument));
            problem += (i ? ", " : "") + std::string(kind != nullptr ? kind : "?");
        }
        problem += ")";
        // The count must match exactly, so a list given to an operation without parameters is
        // refused, whereas a single argument is dropped there.
        if (event.arguments.size() != op.arity()) return false;
        for (std::size_t i = 0; i < op.arity(); ++i) {
            OpArg arg;
            std::string why;
            // A later value may fail after earlier ones were added; the caller then drops `args`
            // unused.
            if (!event.arguments[i].MakeArg(op.params[i], OpArg{}, "", arg, why)) return false;
            args.push_back(std::move(arg));
        }
        return true;
    }
    const ArgKind given = KindOf(event.argument);
    problem = std::string("passes ") + ArgKindName(given);
    if (op.arity() == 0) return true;  // an argument the event carries is dropped
    if (op.arity() > 1) return false;
    OpArg arg;
    // The operation's kind decides, and the event's value must suit it. An Int of 3 is widened to
    // 3.0 for a Float parameter, but a Float is refused for an Int one. An Int fits an Enum only
    // when it is the number of a named value.
    arg.kind = op.params[0].kind;
    if (arg.kind == given && given == ArgKind::Int) {
        arg.i = event.intParameter;
    } else if (arg.kind == ArgKind::Float && (given == ArgKind::Float || given == ArgKind::Int)) {
        arg.f = given == ArgKind::Float ? event.floatParameter : static_cast<float>(event.intParameter);
    } else if (arg.kind == given && given == ArgKind::String) {
        arg.s = event.stringParameter;
    } else if (arg.kind == ArgKind::Enum && given == ArgKind::Int && op.params[0].enumInfo->NameOf(event.intParameter)) {
        arg.i = event.intParameter;
    } else {
        return false;
    }
    args.push_back(std::move(arg));
    return true;
}

}  // namespace

void AnimationEventSender::Send(Component& owner, const AnimationClip& clip, const AnimationEvent& event) {
    GameObject& go = owner.gameObject();
    World& world = owner.world();

    // Taken first: an operation may add or remove components while the others wait.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : go.GetComponents<Behaviour>())
        targets.emplace_back(b);

    bool found = false;
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        // The operation of an earlier target may have destroyed this one in the meantime.
        if (b == nullptr || b->destroying()) continue;
        const OperationInfo* op = b->type().FindOperation(event.functionName);
        if (op == nullptr) continue;
        // Set before the arguments are checked, so a misfit is logged as such and not also as a
        // missing operation.
        found = true;
        std::vector<OpArg> args;
        std::string problem;
        if (!MakeArgs(*op, event, args, problem)) {
            // The key holds the class and the operation but not the clip, so several clips with
            // the same misfit give one line.
            std::string key = "arg:" + b->type().name() + "." + event.functionName;
            if (reported_.insert(key).second)
                world.log().Error("animation event '" + event.functionName + "' of clip '" + clip.name +
                                  "' on " + go.DebugName() + " " + problem + ", but " + b->type().name() + "." +
                                  event.functionName + " takes " + ArgsText(*op) + ": change the event's argument");
            continue;
        }
        world.CallOperation(*b, *op, args);
    }
    if (!found && reported_.insert("op:" + event.functionName).second)
        world.log().Error("animation event '" + event.functionName + "' of clip '" + clip.name +
                          "': no behaviour on " + go.DebugName() + " has an operation '" +
                          event.functionName + "': register it or remove the event");
}

}  // namespace ff
