#pragma once

#include <cstdint>

#include "engine/core/Hooks.h"

namespace ff {

class GameObject;

// The frame phases a system works in (the frame comment at the top of World.h lists them).
enum SystemPhase : uint32_t {
    kPhaseNone = 0,  // asked by others; told only of scene loads and removals
    kPhaseFixedStep = 1u << 0,
    kPhaseAfterRoutines = 1u << 1,
    kPhaseAfterLateUpdate = 1u << 2,
};

// Where a system runs. Every system declares one as `static constexpr SystemOrder kOrder`.
// Within each phase, and for scene loads and removals, systems run by `place`, lowest first,
// whichever of them a scene happened to make first. Places are unique within a world.
struct SystemOrder {
    uint32_t phases;   // SystemPhase bits: exactly the phase hooks the class overrides
    int place;         // in the frame-wide order listed in World.h
    const char* name;  // as listed there
};

// An engine service that takes part in the frame (physics, tweens, animation, ad events).
// Modules above the core add theirs to the world; the core calls them at fixed points.
class WorldSystem {
public:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
    virtual ~WorldSystem() = default;

    // After the FixedUpdate callbacks of each fixed step (the physics step and its events).
    virtual void FixedStep(float /*dt*/) {}
    // After routines and timed calls have run (tweens, queued SDK events).
    virtual void AfterRoutines() {}
    // After LateUpdate (animation, inverse kinematics).
    virtual void AfterLateUpdate() {}
    // When a scene has been loaded and woken, before the scene-loaded listeners.
    virtual void SceneLoaded() {}
    // Just before an object is removed (its components are still there).
    virtual void ObjectRemoved(GameObject& /*object*/) {}

    // Set by the world from the class's kOrder when it makes the system.
    [[nodiscard]] const SystemOrder& order() const { return order_; }

private:
    friend class World;
    SystemOrder order_{kPhaseNone, 0, ""};
};

// The phase hooks T overrides, for checking its declared phases.
template <class T>
constexpr uint32_t SystemPhasesOf() {
    using detail::Overrides;
    return (Overrides(&T::FixedStep, &WorldSystem::FixedStep) ? kPhaseFixedStep : 0u) |
           (Overrides(&T::AfterRoutines, &WorldSystem::AfterRoutines) ? kPhaseAfterRoutines : 0u) |
           (Overrides(&T::AfterLateUpdate, &WorldSystem::AfterLateUpdate) ? kPhaseAfterLateUpdate : 0u);
}

}  // namespace ff
