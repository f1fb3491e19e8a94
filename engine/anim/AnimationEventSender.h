#pragma once

#include <set>
#include <string>

namespace ff {

class AnimationClip;
class Component;
struct AnimationEvent;

// Sends animation events to the behaviours of one object, and remembers the problems it has
// logged so that a clip looping over a bad event writes one line, not one a frame.
class AnimationEventSender {
public:
    // Calls the event's operation on every behaviour of the object of `owner` whose class has
    // it (enabled or not, like a message). Nothing on the object has it: logged once.
    void Send(Component& owner, const AnimationClip& clip, const AnimationEvent& event);

private:
    std::set<std::string> reported_;
};

}  // namespace ff
