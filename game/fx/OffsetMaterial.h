#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace ff::game {

// Scrolls its mesh's main texture sideways by 0.00025 of its width every physics step, about
// one width every 80 seconds: running water, conveyor belts, drifting clouds.
class OffsetMaterial : public Behaviour {
    FF_CLASS(OffsetMaterial, Behaviour)
public:
    static constexpr float kStep = 0.00025f;

    void Start() override;
    void FixedUpdate() override;

private:
    Ref<Material> material;
    float ofset = 0;
};

}  // namespace ff::game
