/*
 * Hands the world's input to its UiEvents on each Update call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/ui/UiEvents.h"

namespace ff {

FF_REGISTER(EventSystem) {}

void EventSystem::Update() {
    world().GetSystem<UiEvents>().ProcessInput(world().input());
}

}  // namespace ff
