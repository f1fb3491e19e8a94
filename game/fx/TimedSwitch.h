#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// What the timed activators (AutoActive and its family) share: their wait, and the walk over
// the objects they switch.
namespace ff::game {

// The family's wait: `seconds` of scaled game time, so it stands still while the game is
// paused (time scale 0). It always ends on a later frame than the one it began in: an
// activator with a delay of 0 acts on the next frame, never inside the activation that
// started it, whichever phase of the frame that activation came in.
[[nodiscard]] Routine WaitGameTime(float seconds);

// Logs an empty entry of an activator's list, which is skipped while the others still switch.
void ReportEmptyTarget(const Component& who, const char* listName, std::size_t index);

// Calls `act` on each entry of the list in order, skipping (and logging) empty ones.
template <class T, class F>
void ForEachTarget(const std::vector<Ref<T>>& list, const Component& who, const char* listName, F&& act) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        T* target = list[i].get();
        if (target == nullptr) {
            ReportEmptyTarget(who, listName, i);
            continue;
        }
        act(*target);
    }
}

// Activates or deactivates every object of the list, in list order.
void SetEachActive(const std::vector<Ref<GameObject>>& objects, bool active, const Component& who,
                   const char* listName);

}  // namespace ff::game
