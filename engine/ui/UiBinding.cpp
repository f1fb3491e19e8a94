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
    t.FF_FIELD(target)
        .FF_FIELD(component)
        .FF_FIELD(operation)
        .FF_FIELD(argument)
        .FF_FIELD(boolValue)
        .FF_FIELD(intValue)
        .FF_FIELD(floatValue)
        .FF_FIELD(stringValue)
        .FF_FIELD(objectValue)
        .FF_FIELD(assetValue);
}

namespace {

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

std::string TakesText(ArgKind kind) {
    if (kind == ArgKind::None) return "no argument";
    bool vowel = kind == ArgKind::Int || kind == ArgKind::Object;
    return std::string(vowel ? "an " : "a ") + ArgKindName(kind);
}

ArgKind KindOf(BindingArgument a) {
    switch (a) {
        case BindingArgument::Bool:
            return ArgKind::Bool;
        case BindingArgument::Int:
            return ArgKind::Int;
        case BindingArgument::Float:
            return ArgKind::Float;
        case BindingArgument::String:
            return ArgKind::String;
        case BindingArgument::Object:
            return ArgKind::Object;
        default:
            return ArgKind::None;
    }
}

const char* ValueFieldFor(ArgKind kind) {
    switch (kind) {
        case ArgKind::Bool:
            return "\"argument\": \"Bool\" with \"boolValue\"";
        case ArgKind::Int:
            return "\"argument\": \"Int\" with \"intValue\"";
        case ArgKind::Float:
            return "\"argument\": \"Float\" with \"floatValue\"";
        case ArgKind::String:
            return "\"argument\": \"String\" with \"stringValue\"";
        case ArgKind::Object:
            return "\"argument\": \"Object\" with \"objectValue\" or \"assetValue\"";
        default:
            return "\"argument\": \"None\"";
    }
}

}  // namespace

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
    const TypeInfo& actual = found->type();
    op = actual.FindOperation(operation);
    if (op == nullptr) {
        std::string near = NearOperation(actual, operation);
        return component + " has no operation '" + operation + "'" +
               (near.empty() ? std::string(": declare it with Operation() in its FF_REGISTER")
                             : " (did you mean '" + near + "'?)");
    }
    return {};
}

bool UiBinding::MakeArgument(const OperationInfo& op, ArgKind sends, const OpArg& value, OpArg& out,
                             std::string& problem) const {
    const std::string what = "operation '" + operation + "' takes " + TakesText(op.arg);
    if (argument == BindingArgument::Dynamic) {
        if (sends == ArgKind::None) {
            problem = "\"argument\": \"Dynamic\" passes the widget's value, but this event sends none";
            return false;
        }
        if (op.arg != sends) {
            problem = what + ", but the event sends " + TakesText(sends) + ": bind one that takes " +
                      TakesText(sends) + " or give a fixed argument";
            return false;
        }
        out = value;
        out.kind = sends;
        return true;
    }
    ArgKind given = KindOf(argument);
    if (op.arg != given) {
        problem = what + ", but the binding gives " + TakesText(given) + ": write " + ValueFieldFor(op.arg);
        return false;
    }
    out = OpArg{};
    out.kind = given;
    switch (given) {
        case ArgKind::Bool:
            out.b = boolValue;
            break;
        case ArgKind::Int:
            out.i = intValue;
            break;
        case ArgKind::Float:
            out.f = floatValue;
            break;
        case ArgKind::String:
            out.s = stringValue;
            break;
        case ArgKind::Object: {
            const TypeInfo* wants = op.objectArgType;
            bool anything = wants == nullptr || wants == &TypeOf<Object>();
            if (!anything && !wants->registered()) {
                problem = what + " " + wants->name() +
                          ", a class without FF_REGISTER, so nothing can be checked "
                          "against it: register the class";
                return false;
            }
            if (GameObject* go = objectValue.get()) {
                if (anything || wants == &TypeOf<GameObject>()) {
                    out.object = go;
                } else if (wants->isComponent()) {
                    out.object = go->GetComponent(*wants);
                    if (out.object == nullptr) {
                        problem = what + " " + wants->name() + ", and " + go->DebugName() + " has none";
                        return false;
                    }
                } else {
                    problem = what + " " + wants->name() + ": give it in \"assetValue\"";
                    return false;
                }
            } else if (Asset* a = assetValue.get()) {
                if (!anything && !wants->IsInstance(a)) {
                    problem = what + " " + wants->name() + ", but " + a->DebugName() + " is not one";
                    return false;
                }
                out.object = a;
            } else {
                problem = what + (anything ? std::string() : " " + wants->name()) +
                          ", but neither \"objectValue\" nor \"assetValue\" refers to anything";
                return false;
            }
            break;
        }
        default:
            break;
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
        OpArg arg;
        OpArg sample;
        sample.kind = sends;
        MakeArgument(*op, sends, sample, arg, problem);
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
    if (go->isTemplate() && !owner.gameObject().isTemplate()) {
        report("the target is a prefab, not an object of the scene");
        return;
    }
    Component* c = nullptr;
    const OperationInfo* op = nullptr;
    std::string problem = Resolve(*go, c, op);
    OpArg arg;
    if (problem.empty()) MakeArgument(*op, value.kind, value, arg, problem);
    if (!problem.empty()) {
        report(problem);
        return;
    }
    world.CallOperation(*c, *op, arg);
}

void UiBinding::ValidateAll(const std::vector<UiBinding>& bindings, ArgKind sends, const std::string& field,
                            std::vector<std::string>& problems) {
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
