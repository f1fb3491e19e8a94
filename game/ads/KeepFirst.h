#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The rule of the persistent ad managers: the first one of a run survives scene loads and is
// `instance`; a copy that comes with a later scene destroys itself at once, so it never reaches
// its first frame and the first keeps its ads, banners and callbacks. False for such a copy.
template <class T>
bool KeepFirst(T& self, Ref<T>& instance) {
    if (instance && instance.get() != &self && !instance->destroying()) {
        Destroy(&self.gameObject());
        return false;
    }
    DontDestroyOnLoad(&self.gameObject());
    instance = &self;
    return true;
}

}  // namespace ff::game
