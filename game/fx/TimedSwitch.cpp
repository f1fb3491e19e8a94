#include "game/fx/TimedSwitch.h"

namespace ff::game {

Routine WaitGameTime(float seconds) {
    const int began = Time::frameCount();
    co_await Wait(seconds);
    // A wait of nothing that began before this frame's routine phase resumes in that very
    // phase; one more frame keeps the action out of the frame of the activation.
    if (Time::frameCount() == began) co_await NextFrame();
}

void ReportEmptyTarget(const Component& who, const char* listName, std::size_t index) {
    Debug::LogWarning(who.type().name() + " on " + who.gameObject().DebugName() + ": " + listName + "[" +
                      std::to_string(index) + "] is empty; skipped (set it in the scene or remove the entry)");
}

void SetEachActive(const std::vector<Ref<GameObject>>& objects, bool active, const Component& who,
                   const char* listName) {
    ForEachTarget(objects, who, listName, [active](GameObject& object) { object.SetActive(active); });
}

}  // namespace ff::game
