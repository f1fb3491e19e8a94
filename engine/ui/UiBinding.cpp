/*
 * Turns a call described by names into a real call on a component. Validate and Invoke share one
 * path: Resolve finds the component and operation, then MakeArguments builds the argument list,
 * and the first problem stops the chain. Validate runs it with a sample value and collects the
 * message, while Invoke runs it with the real value and either logs the message or makes the call.
 * Nothing found is cached, so each firing looks the names up again.
 */
#include "engine/ui/UiBinding.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/NearName.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(UiBinding) {
    t.FF_FIELD(target).FF_FIELD(component).FF_FIELD(operation).FF_FIELD(arguments);
}

namespace {

// Feeds the spelling hint for a mistyped class, so it offers only registered component types.
std::vector<std::string> ComponentNames() {
    std::vector<std::string> names;
    for (const TypeInfo* t : TypeRegistry::Instance().All())
        if (t->isComponent() && t->registered()) names.push_back(t->name());
    return names;
}

std::string NearOperation(const TypeInfo& type, const std::string& wrong) {
    std::vector<std::string> names;
    type.ForEachOperation([&](const OperationInfo& op) { names.push_back(op.name); });
    return NearestName(wrong, names);
}

}  // namespace

// Both out parameters are usable only when the returned string is empty: a missing operation
// leaves `found` set without a usable `op`.
std::string UiBinding::Resolve(const GameObject& on, Component*& found, const OperationInfo*& op) const {
    if (component.empty())
        return "no \"component\": name the class whose operation '" + operation + "' to call";
    const TypeInfo* type = TypeRegistry::Instance().Find(component);
    if (type == nullptr || !type->isComponent())
        return "unknown component class '" + component + "'" + DidYouMean(component, ComponentNames());
    found = on.GetComponent(*type);
    if (found == nullptr)
        return "component '" + component + "' not found on " + on.DebugName() +
               ": add it or point \"target\" at another object";
    if (operation.empty()) return "no \"operation\": name the operation of " + component + " to call";
    // The lookup uses the type of the component actually found, not the class named in the
    // binding, so when that is a derived class its own operations can be called as well.
    const TypeInfo& actual = found->type();
    op = actual.FindOperation(operation);
    if (op == nullptr) {
        std::string near = NearOperation(actual, operation);
        return component + " has no operation '" + operation + "'" +
               (near.empty() ? std::string(": declare it with FF_OP() in its FF_REGISTER")
                             : " (did you mean '" + near + "'?)");
    }
    return {};
}

bool UiBinding::MakeArguments(const OperationInfo& op, const OpArg& sent, std::vector<OpArg>& out,
                              std::string& problem) const {
    out.clear();
    // `argument` belongs to the single-value form and `arguments` to the list form; with both set,
    // one of them would have to be silently ignored.
    if (!arguments.empty() && argument != BindingArgument::None) {
        problem = "the arguments are given both in \"argument\" and in \"arguments\": keep one";
        return false;
    }
    if (arguments.empty() && op.arity() <= 1) {
        // One argument or none, written in the binding's own fields.
        const OpParam param = op.arity() == 1 ? op.params[0] : OpParam{};
        OpArg arg;
        if (!MakeArg(param, sent, "operation '" + operation + "' takes " + TakesText(param), arg, problem))
            return false;
        if (op.arity() == 1) out.push_back(std::move(arg));
        return true;
    }
    const std::string takes = "operation '" + operation + "' takes " + std::to_string(op.arity()) +
                              (op.arity() == 1 ? " argument " : " arguments ") + op.Signature();
    // An empty list gets here too when the operation takes two or more: with an arity of 3 and
    // nothing listed, the message says the binding gives 0.
    if (arguments.size() != op.arity()) {
        problem = takes + ", but the binding gives " + std::to_string(arguments.size()) +
                  ": list one per argument in \"arguments\"";
        return false;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        OpArg arg;
        const std::string what = "operation '" + operation + "' takes " + TakesText(op.params[i]) +
                                 " as argument " + std::to_string(i + 1);
        // Each entry is handed `sent`, so the widget's value is available at every position, not
        // just the first.
        if (!arguments[i].MakeArg(op.params[i], sent, what, arg, problem)) return false;
        out.push_back(std::move(arg));
    }
    return true;
}

void UiBinding::Validate(ArgKind sends, const std::string& place, std::vector<std::string>& problems) const {
    const std::string at = "field '" + place + "': ";
    GameObject* go = target.get();
    if (go == nullptr) {
        problems.push_back(at + "no \"target\": point it at the object whose component to call");
        return;
    }
    Component* c = nullptr;
    const OperationInfo* op = nullptr;
    std::string problem = Resolve(*go, c, op);
    if (problem.empty()) {
        std::vector<OpArg> args;
        OpArg sample;
        // Only the kind is filled in, as no event has happened yet; the arguments built from the
        // sample are thrown away.
        sample.kind = sends;
        MakeArguments(*op, sample, args, problem);
    }
    if (!problem.empty()) problems.push_back(at + problem);
}

void UiBinding::Invoke(Component& owner, const std::string& place, const OpArg& value) const {
    World& world = owner.world();
    auto report = [&](const std::string& problem) {
        world.log().Error(owner.type().name() + " on " + owner.gameObject().DebugName() + ": " + place +
                          ": " + problem + "; the call is skipped");
    };
    GameObject* go = target.get();
    if (go == nullptr) {
        report("the target object is gone");
        return;
    }
    // A widget that is itself part of a prefab may target a prefab; only a scene object reaching
    // into one is refused.
    if (go->isTemplate() && !owner.gameObject().isTemplate()) {
        report("the target is a prefab, not an object of the scene");
        return;
    }
    Component* c = nullptr;
    const OperationInfo* op = nullptr;
    std::string problem = Resolve(*go, c, op);
    std::vector<OpArg> args;
    if (problem.empty()) MakeArguments(*op, value, args, problem);
    if (!problem.empty()) {
        report(problem);
        return;
    }
    world.CallOperation(*c, *op, args);
}

void UiBinding::ValidateAll(const std::vector<UiBinding>& bindings, ArgKind sends, const std::string& field,
                            std::vector<std::string>& problems) {
    // The index in the place is zero-based, so the second entry is reported as
    // "onValueChanged[1]".
    for (std::size_t i = 0; i < bindings.size(); ++i)
        bindings[i].Validate(sends, field + "[" + std::to_string(i) + "]", problems);
}

void UiBinding::InvokeAll(const std::vector<UiBinding>& bindings, Component& owner, const std::string& field,
                          const OpArg& value) {
    // A copy: a call may change the list (or load another scene's worth of bindings into it).
    std::vector<UiBinding> calls = bindings;
    for (std::size_t i = 0; i < calls.size(); ++i)
        calls[i].Invoke(owner, field + "[" + std::to_string(i) + "]", value);
}

}  // namespace ff
