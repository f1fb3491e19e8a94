/*
 * Runs a particle system step by step. Play, Stop, Pause and Clear just change state, here and,
 * when asked, on the systems below; Advance does the work, called by the ParticleSimulator that
 * OnEnable joins and OnDisable leaves. A step ages and moves the live particles first, then works
 * out from elapsed_ and emitCarry_ how many are owed and makes them with Spawn. That order lets
 * the dying free their places before the cap applies, and leaves a new particle unmoved until the
 * next step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSimulator.h"

namespace ff {

FF_REGISTER(ParticleMainModule) {
    t.FF_FIELD(duration)
        .FF_FIELD(loop)
        .FF_FIELD(playOnAwake)
        .FF_FIELD(startDelay)
        .FF_FIELD(startLifetime)
        .FF_FIELD(startSpeed)
        .FF_FIELD(startSize)
        .FF_FIELD(startColor)
        .FF_FIELD(gravityModifier)
        .FF_FIELD(simulationSpace)
        .FF_FIELD(simulationSpeed)
        .FF_FIELD(maxParticles);
}
FF_REGISTER(ParticleBurst) {
    t.FF_FIELD(time).FF_FIELD(count);
}
FF_REGISTER(ParticleEmissionModule) {
    t.FF_FIELD(enabled).FF_FIELD(rateOverTime).FF_FIELD(bursts);
}
FF_REGISTER(ParticleShapeModule) {
    t.FF_FIELD(enabled).FF_FIELD(shapeType).FF_FIELD(radius).FF_FIELD(angle).FF_FIELD(boxSize);
}
FF_REGISTER(ForceOverLifetimeModule) {
    t.FF_FIELD(enabled).FF_FIELD(xMultiplier).FF_FIELD(yMultiplier).FF_FIELD(zMultiplier).FF_FIELD(space);
}
FF_REGISTER(ParticleNoiseModule) {
    t.FF_FIELD(enabled).FF_FIELD(strength).FF_FIELD(frequency);
}
// Play and Stop are bound to wrappers without parameters, which use the default arguments:
// children included, live particles left to die out.
FF_REGISTER(ParticleSystem) {
    t.FF_FIELD(main)
        .FF_FIELD(emission)
        .FF_FIELD(shape)
        .FF_FIELD(forceOverLifetime)
        .FF_FIELD(noise)
        .FF_OP_AS("Play", PlayAll)
        .FF_OP_AS("Stop", StopAll);
}

namespace {
constexpr float kGravity = 9.81f;
// Rounding in the per-step sums must not lose a particle the rate owes.
constexpr double kCountSlack = 1e-6;
// Ten steps of 0.1 s add up to just under a second in doubles; that is the end of a 1 s cycle.
constexpr double kTimeSlack = 1e-9;

bool UsableStep(double dt) {
    return dt > 0 && std::isfinite(dt);
}

// How many cycles k in [first, last] put a burst's moment, start + k * dur + time, in [a, b).
// Worked out, not counted: a huge step or a very short cycle would otherwise loop for ever.
double BurstCycles(double a, double b, double start, double dur, double time, double first, double last) {
    if (!std::isfinite(time)) return 0;
    // Half open, because one step's b is the next step's a: a moment on the edge is left to the
    // next step and counted once.
    const auto inside = [&](double k) {
        const double at = start + k * dur + time;
        return at >= a && at < b;
    };
    // Solves for k. With a = 1.9, b = 2.1, start 0, dur 1 and time 0, lo is ceil(1.9) = 2 and hi
    // is ceil(2.1) - 1 = 2: one cycle. With b = 2, hi is 1 and the burst at 2 waits.
    double lo = std::max(first, std::ceil((a - start - time) / dur));
    double hi = std::min(last, std::ceil((b - start - time) / dur) - 1);
    // The division may round across a boundary; the ends are settled by the exact test.
    if (lo - 1 >= first && inside(lo - 1)) {
        lo -= 1;
    } else if (lo <= hi && !inside(lo)) {
        lo += 1;
    }
    if (hi + 1 <= last && inside(hi + 1)) {
        hi += 1;
    } else if (hi >= lo && !inside(hi)) {
        hi -= 1;
    }
    return hi >= lo ? hi - lo + 1 : 0;
}
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::PlayOne() {
    if (state_ == State::Playing) return;
    // Only a stopped system starts over; from Paused the clock and the carry go on where they
    // were. Particles left from an earlier run are kept either way.
    if (state_ == State::Stopped) {
        elapsed_ = 0;
        emitCarry_ = 0;
    }
    state_ = State::Playing;
    emitting_ = true;
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
    state_ = State::Stopped;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren))
        s->PlayOne();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* s : Targets(withChildren))
        s->StopOne(behavior);
}

// A stopped system is passed over: marked Paused, it would resume its old clock at the next Play
// instead of starting from zero.
void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren))
        if (s->state_ == State::Playing) s->state_ = State::Paused;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Targets(withChildren))
        s->particles_.clear();
}

int ParticleSystem::capacity() const {
    return std::clamp(main.maxParticles, 0, kParticleLimit);
}

void ParticleSystem::Emit(int count) {
    Random& random = world().random();
    const int n = std::min(count, capacity() - particleCount());
    for (int i = 0; i < n; ++i)
        Spawn(random);
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && emitting_;
}

float ParticleSystem::time() const {
    // With duration 5 and delay 1, an elapsed_ of 13 reads 2 when looping and 5 when not; during
    // the delay the result is 0.
    const double t = std::max(0.0, elapsed_ - static_cast<double>(main.startDelay));
    const double dur = main.duration > 0 ? main.duration : 0;
    if (dur <= 0) return 0;
    return static_cast<float>(main.loop ? std::fmod(t, dur) : std::min(t, dur));
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    const Transform& tr = transform();
    // The object's scale is left out, to match Spawn, which also converts by position and rotation
    // alone.
    return tr.position() + tr.rotation() * p.position;
}

void ParticleSystem::Spawn(Random& random) {
    if (particleCount() >= capacity()) return;
    Vector3 pos, dir;
    const ParticleShapeType type = shape.enabled ? shape.shapeType : ParticleShapeType::Point;
    switch (type) {
        case ParticleShapeType::Point:
            dir = random.onUnitSphere();
            break;
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            pos = random.insideUnitSphere() * shape.radius;
            dir = random.onUnitSphere();
            if (type == ParticleShapeType::Hemisphere) {
                pos.z = std::fabs(pos.z);
                dir.z = std::fabs(dir.z);
            }
            break;
        }
        case ParticleShapeType::Cone: {
            // Particles from the rim lean out by the full angle, those from the middle fly straight.
            const Vector2 c = random.insideUnitCircle();
            // The clamp stops short of 90 degrees, where tan has no finite value. At 45 degrees
            // spread is 1, so a rim pick of (1, 0) flies along (1, 0, 1). The lean comes from c,
            // not pos, so a radius of 0 still gives a cone.
            const float spread = std::tan(math::Clamp(shape.angle, 0.0f, 89.0f) * math::kDeg2Rad);
            pos = {c.x * shape.radius, c.y * shape.radius, 0};
            dir = Vector3{c.x * spread, c.y * spread, 1}.normalized();
            break;
        }
        case ParticleShapeType::Box:
            pos = {(random.value() - 0.5f) * shape.boxSize.x, (random.value() - 0.5f) * shape.boxSize.y,
                   (random.value() - 0.5f) * shape.boxSize.z};
            dir = Vector3::forward;
            break;
    }
    Particle p;
    p.velocity = dir * main.startSpeed.Evaluate(random);
    p.lifetime = main.startLifetime.Evaluate(random);
    p.size = main.startSize.Evaluate(random);
    p.color = main.startColor;
    p.seed = random.NextUInt();
    p.position = pos;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        const Transform& tr = transform();
        const Quaternion r = tr.rotation();
        p.position = tr.position() + r * pos;
        p.velocity = r * p.velocity;
    }
    // A particle without a lifetime is dropped only here, after its random picks are spent.
    if (p.lifetime > 0) particles_.push_back(p);
}

void ParticleSystem::Advance(double step, Random& random) {
    if (!UsableStep(step) || state_ == State::Paused) return;
    const auto dt = static_cast<float>(step);
    if (state_ == State::Stopped && particles_.empty()) return;

    // ---- age and move what is there ----
    const Quaternion rot = transform().rotation();
    const Quaternion toLocal = Quaternion::Inverse(rot);
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Vector3 accel{0, -kGravity * main.gravityModifier, 0};
    // Local particles are stored in the object's axes, so without this turn a tilted object would
    // tilt their fall.
    if (local) accel = toLocal * accel;
    if (forceOverLifetime.enabled) {
        Vector3 f{forceOverLifetime.xMultiplier, forceOverLifetime.yMultiplier,
                  forceOverLifetime.zMultiplier};
        // The force is turned only when its space differs from the particles' own; otherwise it
        // already has the right axes.
        const bool forceLocal = forceOverLifetime.space == ParticleSystemSimulationSpace::Local;
        if (forceLocal && !local) f = rot * f;
        if (!forceLocal && local) f = toLocal * f;
        accel += f;
    }
    // Ageing comes before moving, so a particle that reaches its lifetime dies without another
    // move, and survivors keep normalizedAge() below 1. With a lifetime of 0.05 and steps of 0.02,
    // it lives through two steps and dies in the third, at 0.06.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity += accel * dt;
        Vector3 wander;
        if (noise.enabled) {
            const float phase = 2 * math::kPi * noise.frequency * p.age;
            // Ten bits of the seed for each axis, 0..1023 spread over a full turn, give the
            // starting phase, so particles of the same age wander differently.
            const auto bits = [&](int shift) {
                return static_cast<float>((p.seed >> shift) & 0x3FFu) / 1023.0f * 2 * math::kPi;
            };
            wander = Vector3{std::sin(phase + bits(0)), std::sin(phase * 1.3f + bits(10)),
                             std::sin(phase * 0.7f + bits(20))} *
                     noise.strength;
        }
        // The wander shifts the position but is not added to the velocity, so it does not build up
        // from step to step.
        p.position += (p.velocity + wander) * dt;
    }

    // ---- emit ----
    if (state_ == State::Playing && emitting_) {
        const double t0 = elapsed_, t1 = elapsed_ + step;
        elapsed_ = t1;
        const double start = std::max(0.0f, main.startDelay);
        // The lower limit matters because dur is a divisor below; a duration of 0 runs as cycles
        // of a millisecond.
        const double dur = std::max(1e-3f, main.duration);
        // The part of the step in which emission is due. With a delay of 1, a step from 0.9 to 1.1
        // leaves [1.0, 1.1), which at 10 a second owes one particle.
        const double a = std::max(t0, start);
        const double b = main.loop ? t1 : std::min(t1, start + dur);
        if (b > a && emission.enabled) {
            double owed = 0;
            const float rate = emission.rateOverTime.Mean();
            if (rate > 0 && std::isfinite(rate)) {
                // At 30 a second, steps of 0.02 s add 0.6 each: the first owes none, the second
                // reaches 1.2, makes one and carries 0.2. The slack can leave the carry a hair
                // below zero, which the next step makes up.
                emitCarry_ += rate * (b - a);
                owed = std::floor(emitCarry_ + kCountSlack);
                emitCarry_ -= owed;
            }
            // Bursts whose moment in some cycle falls in [a, b).
            const double firstCycle = std::floor((a - start) / dur),
                         lastCycle = std::floor((b - start) / dur);
            // A long step can cover several cycles: from 0 to 2.5 with a 1 s cycle, a burst of 30
            // at time 0 owes 90.
            for (const ParticleBurst& burst : emission.bursts)
                if (burst.count > 0)
                    owed += BurstCycles(a, b, start, dur, burst.time, firstCycle, lastCycle) * burst.count;
            const double room = static_cast<double>(std::max(0, capacity() - particleCount()));
            // Cut to the room while still a double, since a huge total would not fit an int. The
            // excess is dropped, not carried over.
            const int n = static_cast<int>(std::min(owed, room));
            for (int i = 0; i < n; ++i)
                Spawn(random);
        }
        if (!main.loop && t1 >= start + dur - kTimeSlack) emitting_ = false;
    }
    // Without loop, the run lasts until its final particle dies; being Stopped then makes the next
    // Play start from zero.
    if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::OnEnable() {
    world().GetSystem<ParticleSimulator>().Add(*this);
    if (main.playOnAwake) PlayOne();
}

void ParticleSystem::OnDisable() {
    StopOne(ParticleSystemStopBehavior::StopEmittingAndClear);
    if (auto* sim = world().FindSystem<ParticleSimulator>()) sim->Remove(*this);
}

// Gathers every problem instead of ending at the first. Min() covers both ends of a range, so 2
// and -1 fail in either order.
void ParticleSystem::Validate(std::vector<std::string>& problems) const {
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) problems.push_back(what);
    };
    need(main.duration > 0, "main.duration must be positive");
    need(main.startDelay >= 0, "main.startDelay must not be negative");
    need(main.startLifetime.Min() >= 0, "main.startLifetime must not be negative");
    need(main.startSize.Min() >= 0, "main.startSize must not be negative");
    need(main.maxParticles >= 0 && main.maxParticles <= kParticleLimit,
         "main.maxParticles must lie in 0.." + std::to_string(kParticleLimit));
    need(main.simulationSpeed >= 0, "main.simulationSpeed must not be negative");
    need(emission.rateOverTime.Min() >= 0, "emission.rateOverTime must not be negative");
    for (const ParticleBurst& b : emission.bursts)
        need(b.time >= 0 && b.count >= 0, "emission.bursts need a time and a count that are not negative");
    need(shape.radius >= 0, "shape.radius must not be negative");
    need(shape.angle >= 0 && shape.angle < 90, "shape.angle must lie in 0..90 degrees");
    need(shape.boxSize.x >= 0 && shape.boxSize.y >= 0 && shape.boxSize.z >= 0,
         "shape.boxSize must not be negative");
}

}  // namespace ff
