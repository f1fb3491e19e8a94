#include "engine/render/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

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

void ParticleSimulator::Step(double dt) {
    if (!(dt > 0)) return;
    Random& random = world_.random();
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* s = systems_[i].get();
        if (s != nullptr && !s->destroying())
            s->Advance(dt * static_cast<double>(s->main.simulationSpeed), random);
    }
    std::erase_if(systems_, [](const Ref<ParticleSystem>& s) { return !s; });
}

void ParticleSimulator::AfterLateUpdate() {
    // The clocks count whole microseconds; taking the step back to them keeps the float's
    // rounding out of the emission counts (30 a second at 0.02 s frames is 60 in two seconds).
    const double us = std::round(static_cast<double>(world_.time().deltaTime()) * 1e6);
    Step(us * 1e-6);
}

}  // namespace ff
