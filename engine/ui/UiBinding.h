#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/BindingValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace ff {

class Component;

// One call a widget makes when it fires, written in scene files: an operation of a component
// of the target object, found by name through the reflection table, with one fixed argument
// or the widget's value (the BindingValue fields it inherits), or with up to four in
// "arguments". Checked when the scene loads; a target gone by the time it fires is logged and
// skipped.
struct UiBinding : BindingValue {
    FF_CLASS(UiBinding, BindingValue)
public:
    Ref<GameObject> target;
    std::string component;  // class name, as scene files write "type"
    std::string operation;
    std::vector<BindingValue> arguments;

    // Problems that keep the binding from working. `sends` is what its widget passes
    // (ArgKind::None for a click); `place` names it ("onClick[0]").
    void Validate(ArgKind sends, const std::string& place, std::vector<std::string>& problems) const;
    // Makes the call for `owner`'s event; `value` is what the widget sends. Never throws.
    void Invoke(Component& owner, const std::string& place, const OpArg& value) const;

    // The same for a list written as one field.
    static void ValidateAll(const std::vector<UiBinding>& bindings, ArgKind sends, const std::string& field,
                            std::vector<std::string>& problems);
    static void InvokeAll(const std::vector<UiBinding>& bindings, Component& owner, const std::string& field,
                          const OpArg& value);

private:
    // Finds the component and operation; "" when found, else what is wrong.
    std::string Resolve(const GameObject& on, Component*& component, const OperationInfo*& op) const;
    // The arguments the operation gets; false (with the reason) when they cannot be made.
    bool MakeArguments(const OperationInfo& op, const OpArg& sent, std::vector<OpArg>& out,
                       std::string& problem) const;
};

}  // namespace ff
