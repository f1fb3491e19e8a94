#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace ff::game {

// The renderer of class T on the behaviour's own object. When there is none, the behaviour
// has nothing to act on: that is logged (naming what to add) and nullptr returned, and the
// caller leaves its work undone rather than failing every frame.
template <class T>
T* OwnRenderer(const Behaviour& who) {
    T* renderer = who.GetComponent<T>();
    if (renderer == nullptr)
        Debug::LogWarning(who.type().name() + " on " + who.gameObject().DebugName() + ": no " +
                          TypeOf<T>().name() + " on its object; add one, or it does nothing");
    return renderer;
}

}  // namespace ff::game
