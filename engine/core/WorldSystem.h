#pragma once

namespace ff {

class GameObject;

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
};

}  // namespace ff
