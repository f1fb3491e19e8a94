#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace ff {

class ParticleSystem;
class World;

// Advances the world's enabled particle systems after LateUpdate, by the frame's scaled time.
class ParticleSimulator : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterLateUpdate, 400, "particles"};  // see World.h
    explicit ParticleSimulator(World& world) : world_(world) {}

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    [[nodiscard]] std::size_t systemCount() const { return systems_.size(); }

    // One step of every system by dt seconds.
    void Step(double dt);
    void AfterLateUpdate() override;

private:
    World& world_;
    std::vector<Ref<ParticleSystem>> systems_;  // weak, in the order they came on
};

}  // namespace ff
