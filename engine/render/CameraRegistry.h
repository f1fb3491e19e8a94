#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace ff {

class Camera;
class World;

// The world's enabled cameras, in the order they came on, so the main camera is found without
// walking every object each time game code asks for it.
class CameraRegistry : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 820, "cameras"};  // see World.h
    // Gives the world the main camera's screen rays, for pointer presses on objects.
    explicit CameraRegistry(World& world);
    ~CameraRegistry() override;

    void Add(Camera& camera);
    void Remove(Camera& camera);

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    [[nodiscard]] Camera* main() const;
    [[nodiscard]] std::vector<Camera*> cameras() const;

    // The camera being drawn, set by the player around each camera's pass. When none is set
    // (or it is gone or switched off), the first enabled camera, so headless runs have one.
    [[nodiscard]] Camera* current() const;
    void SetCurrent(Camera* camera) { current_ = camera; }

private:
    std::vector<Ref<Camera>> cameras_;  // weak: a camera removed without callbacks just drops out
    Ref<Camera> current_;
    World& world_;
};

}  // namespace ff
