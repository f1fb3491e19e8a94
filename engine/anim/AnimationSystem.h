#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace ff {

class Animation;
class Animator;
class World;

// The animation phase of the frame: after LateUpdate, every active and enabled Animation and
// then every Animator advances by the frame's scaled time, in the order they were first
// enabled. Clip events, state behaviour callbacks and the IK pass all run here.
class AnimationSystem : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterLateUpdate, 300, "animation"};  // see World.h
    explicit AnimationSystem(World& world) : world_(world) {}

    void Add(Animation& animation);
    void Add(Animator& animator);

    void AfterLateUpdate() override;

    [[nodiscard]] World& world() const { return world_; }

private:
    World& world_;
    // Components stay listed while disabled and are skipped; destroyed ones drop out.
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace ff
