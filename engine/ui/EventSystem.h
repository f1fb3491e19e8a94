#pragma once

#include "engine/core/Behaviour.h"

namespace ff {

// Placed in a scene to let the mouse (and touches, which arrive as it) work the interface:
// each frame it hands the frame's input to the world's UiEvents. One per scene is enough;
// a second one in the same frame does nothing.
class EventSystem : public Behaviour {
    FF_CLASS(EventSystem, Behaviour)
public:
    void Update() override;
};

}  // namespace ff
