#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/BindingValue.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace ff {

// What a clip does when its time runs past its length.
enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };
FF_ENUM(WrapMode, {"Once", 0}, {"Loop", 1}, {"PingPong", 2}, {"ClampForever", 3})

// The transform property a curve drives. Rotation keys are Euler degrees.
enum class ClipProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };
FF_ENUM(ClipProperty, {"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2})

enum class AnimationEventArgument { None = 0, Int = 1, Float = 2, String = 3 };
FF_ENUM(AnimationEventArgument, {"None", 0}, {"Int", 1}, {"Float", 2}, {"String", 3})

struct AnimationClipKey {
    FF_CLASS(AnimationClipKey, void)
public:
    float time = 0;
    Vector3 value;
};

// Keys of one property of one transform below the animated object ("" is the object itself),
// linear between keys and held before the first and after the last.
struct AnimationClipCurve {
    FF_CLASS(AnimationClipCurve, void)
public:
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<AnimationClipKey> keys;

    [[nodiscard]] Vector3 Evaluate(float time) const;
};

// Calls the operation `functionName` on the behaviours of the animated object when the clip
// time passes `time`.
struct AnimationEvent {
    FF_CLASS(AnimationEvent, void)
public:
    float time = 0;
    std::string functionName;
    AnimationEventArgument argument = AnimationEventArgument::None;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    // For operations of several arguments, one value each (in place of the parameters above).
    std::vector<BindingValue> arguments;
};

// A clip: a length, what happens past it, transform curves and events. Played by name by the
// Animation component, or by the states of an Animator.
class AnimationClip : public Asset {
    FF_CLASS(AnimationClip, Asset)
public:
    std::string name;  // the name it is played by; the last part of its id when left empty
    float length = 0;  // seconds; 0 takes the last key or event time
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationClipCurve> curves;
    std::vector<AnimationEvent> events;

    std::string Prepare() override;

    // The time within the clip that the unwrapped playing time shows.
    [[nodiscard]] double LocalTime(double time) const;

    struct EventHit {
        double at = 0;  // unwrapped playing time of this pass of the event
        int index = 0;
    };
    // Events whose pass lies in (from, to] of unwrapped playing time, in time order; each
    // pass of a looping clip counts. A `from` below 0 takes in events at time 0.
    void CollectEvents(double from, double to, std::vector<EventHit>& out) const;

    // Slack for comparing accumulated frame times with key, event and exit times.
    static constexpr double kTimeSlack = 1e-5;
};

}  // namespace ff
