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
}  // namespace

void AnimationEventSender::Send(Component& owner, const AnimationClip& clip, const AnimationEvent& event) {
    GameObject& go = owner.gameObject();
    World& world = owner.world();
    const ArgKind given = KindOf(event.argument);

    // Taken first: an operation may add or remove components while the others wait.
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : go.GetComponents<Behaviour>())
        targets.emplace_back(b);

    bool found = false;
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        if (b == nullptr || b->destroying()) continue;
        const OperationInfo* op = b->type().FindOperation(event.functionName);
        if (op == nullptr) continue;
        found = true;
        OpArg arg;
        arg.kind = op->arg;
        if (op->arg == ArgKind::None) {
            // The operation takes nothing: an argument the event carries is dropped.
        } else if (op->arg == given && given == ArgKind::Int) {
            arg.i = event.intParameter;
        } else if (op->arg == ArgKind::Float && (given == ArgKind::Float || given == ArgKind::Int)) {
            arg.f = given == ArgKind::Float ? event.floatParameter : static_cast<float>(event.intParameter);
        } else if (op->arg == given && given == ArgKind::String) {
            arg.s = event.stringParameter;
        } else {
            std::string key = "arg:" + b->type().name() + "." + event.functionName;
            if (reported_.insert(key).second)
                world.log().Error("animation event '" + event.functionName + "' of clip '" + clip.name +
                                  "' on " + go.DebugName() + " passes " + ArgKindName(given) + ", but " +
                                  b->type().name() + "." + event.functionName + " takes " +
                                  ArgKindName(op->arg) + ": change the event's argument");
            continue;
        }
        world.CallOperation(*b, *op, arg);
    }
    if (!found && reported_.insert("op:" + event.functionName).second)
        world.log().Error("animation event '" + event.functionName + "' of clip '" + clip.name +
                          "': no behaviour on " + go.DebugName() + " has an operation '" +
                          event.functionName + "': register it or remove the event");
}

}  // namespace ff
