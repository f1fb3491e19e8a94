#include "engine/render/ParticleSimulator.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace ff {

void ParticleSimulator::Add(ParticleSystem& system) {
    for (const auto& s : systems_)
        if (s.get() == &system) return;
    systems_.emplace_back(&system);
}

void ParticleSimulator::Remove(ParticleSystem& system) {
    std::erase_if(systems_, [&](const Ref<ParticleSystem>& s) { return s.get() == &system || !s; });
}

void ParticleSimulator::Step(float dt) {
    if (!(dt > 0)) return;
    Random& random = world_.random();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* s = systems_[i].get();
        if (s != nullptr && !s->destroying()) s->Advance(dt * s->main.simulationSpeed, random);
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& s) { return !s; });
}

void ParticleSimulator::AfterLateUpdate() {
    Step(world_.time().deltaTime());
}

}  // namespace ff
