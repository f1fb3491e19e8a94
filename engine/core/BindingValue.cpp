/*
 * Turns one argument written in scene data into the OpArg that an operation's parameter takes, or
 * into a message telling the scene's author what to write instead. MakeArg deals with Dynamic
 * first, then with enum parameters, and after that demands equal kinds, so an int is not converted
 * for a float parameter. Object arguments need the most work, since the class the parameter wants
 * decides what is passed. The other functions translate kinds and word the messages.
 */
#include "engine/core/BindingValue.h"

namespace ff {

FF_REGISTER(BindingValue) {
    t.FF_FIELD(argument)
        .FF_FIELD(boolValue)
        .FF_FIELD(intValue)
        .FF_FIELD(floatValue)
        .FF_FIELD(stringValue)
        .FF_FIELD(objectValue)
        .FF_FIELD(assetValue);
}

namespace {

// Dynamic would come out as None here, so MakeArg handles it before calling this.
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

std::string KindText(ArgKind kind) {
    if (kind == ArgKind::None) return "no argument";
    bool vowel = kind == ArgKind::Int || kind == ArgKind::Object || kind == ArgKind::Enum;
    return std::string(vowel ? "an " : "a ") + ArgKindName(kind);
}

// No binding argument is called Enum, so for an enum parameter the advice is to write a String
// holding the value's name.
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
        case ArgKind::Enum:
            return "\"argument\": \"String\" with the value's name in \"stringValue\"";
        default:
            return "\"argument\": \"None\"";
    }
}

std::string NamesOf(const EnumInfo& e) {
    std::string names;
    // For the values of BindingArgument this gives "None, Bool, Int" and so on, with no comma in
    // front of the first.
    for (const auto& v : e.values)
        names += (names.empty() ? "" : ", ") + v.first;
    return names;
}

}  // namespace

std::string TakesText(const OpParam& param) {
    if (param.kind == ArgKind::Enum && param.enumInfo != nullptr) return "a " + param.enumInfo->name;
    return KindText(param.kind);
}

// Use `out` only when this returns true: a failed Dynamic leaves it as it was, while later
// failures may leave it with a kind but no value.
bool BindingValue::MakeArg(const OpParam& param, const OpArg& sent, const std::string& what, OpArg& out,
                           std::string& problem) const {
    if (argument == BindingArgument::Dynamic) {
        if (sent.kind == ArgKind::None) {
            problem = "\"argument\": \"Dynamic\" passes the widget's value, but this event sends none";
            return false;
        }
        // The kinds must be equal. A slider's float does not fit an int parameter, and a sent int
        // does not fit an enum one.
        if (param.kind != sent.kind) {
            problem = what + ", but the event sends " + KindText(sent.kind) + ": bind one that takes " +
                      KindText(sent.kind) + " or give a fixed argument";
            return false;
        }
        out = sent;
        return true;
    }
    const ArgKind given = KindOf(argument);
    out = OpArg{};
    // The kind comes from the parameter, not the binding, so an enum argument arrives as Enum with
    // its number in `i`, whether it was written as a name or as a number.
    out.kind = param.kind;
    if (param.kind == ArgKind::Enum) {
        const EnumInfo& e = *param.enumInfo;
        if (given == ArgKind::String) {
            // With BindingArgument as the enum, "Float" is found and `out.i` becomes 3.
            const auto* v = e.Find(stringValue);
            if (v == nullptr) {
                problem = what + ", and '" + stringValue + "' is none of its values (" + NamesOf(e) + ")";
                return false;
            }
            out.i = v->second;
            return true;
        }
        if (given == ArgKind::Int) {
            // A bare number must belong to a named value: for BindingArgument 6 is accepted and 7
            // is refused.
            if (e.NameOf(intValue) == nullptr) {
                problem = what + ", and " + std::to_string(intValue) + " is none of its values (" + NamesOf(e) + ")";
                return false;
            }
            out.i = intValue;
            return true;
        }
        problem = what + ", but the binding gives " + KindText(given) + ": write " + ValueFieldFor(ArgKind::Enum);
        return false;
    }
    // Also catches a binding left at None for a parameter that needs a value; the message then
    // says it gives "no argument".
    if (param.kind != given) {
        problem = what + ", but the binding gives " + KindText(given) + ": write " + ValueFieldFor(param.kind);
        return false;
    }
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
            const TypeInfo* wants = param.objectType;
            // A parameter with no class, or with Object itself, takes whatever the binding refers
            // to.
            bool anything = wants == nullptr || wants == &TypeOf<Object>();
            // Tested before isComponent and IsInstance below, which have nothing to go on for an
            // unregistered class.
            if (!anything && !wants->registered()) {
                problem = what + " " + wants->name() +
                          ", a class without FF_REGISTER, so nothing can be checked "
                          "against it: register the class";
                return false;
            }
            // objectValue wins when both references are set; assetValue counts only when
            // objectValue resolves to nothing.
            if (GameObject* go = objectValue.get()) {
                if (anything || wants == &TypeOf<GameObject>()) {
                    out.object = go;
                } else if (wants->isComponent()) {
                    // The scene names the game object, but the operation receives its component of
                    // the wanted class. A missing component is reported, not passed on as null.
                    out.object = go->GetComponent(*wants);
                    if (out.object == nullptr) {
                        problem = what + " " + wants->name() + ", and " + go->DebugName() + " has none";
                        return false;
                    }
                } else {
                    // The wanted class is neither GameObject nor a component, so no game object
                    // can fit. This fails even if assetValue is set as well.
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
                // The class is named only when the parameter asks for a particular one.
                problem = what + (anything ? std::string() : " " + wants->name()) +
                          ", but neither \"objectValue\" nor \"assetValue\" refers to anything";
                return false;
            }
            break;
        }
        // Reached when both sides are None: there is no value to copy, and the argument still
        // counts as made.
        default:
            break;
    }
    return true;
}

}  // namespace ff
