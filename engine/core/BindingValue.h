#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace ff {

// What a binding passes to one parameter of its operation. Dynamic passes the value the
// sender sends (a slider's float, a toggle's bool).
enum class BindingArgument { None = 0, Bool = 1, Int = 2, Float = 3, String = 4, Object = 5, Dynamic = 6 };
FF_ENUM(BindingArgument, {"None", 0}, {"Bool", 1}, {"Int", 2}, {"Float", 3}, {"String", 4}, {"Object", 5},
        {"Dynamic", 6})

// One argument written in scene data, for button bindings and events that call operations by
// name. An enum parameter takes "String" with a value's name or "Int" with a named value.
struct BindingValue {
    FF_CLASS(BindingValue, void)
public:
    BindingArgument argument = BindingArgument::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    // Object: a scene object (the operation gets the object, or its component of the class
    // the operation takes), or else an asset.
    Ref<GameObject> objectValue;
    Ref<Asset> assetValue;

    // The argument `param` gets; `sent` is what the sender passes (kind None for nothing).
    // False, with what is wrong after `what` ("operation 'X' takes an int"), when it does not fit.
    bool MakeArg(const OpParam& param, const OpArg& sent, const std::string& what, OpArg& out,
                 std::string& problem) const;
};

// "an int", "a float", "no argument", "a SoundsLocation"
std::string TakesText(const OpParam& param);

}  // namespace ff
