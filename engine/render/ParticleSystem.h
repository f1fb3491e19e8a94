#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/render/ForceOverLifetimeModule.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleEmissionModule.h"
#include "engine/render/ParticleMainModule.h"
#include "engine/render/ParticleNoiseModule.h"
#include "engine/render/ParticleShapeModule.h"

namespace ff {

class Random;

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
FF_ENUM(ParticleSystemStopBehavior, {"StopEmittingAndClear", 0}, {"StopEmitting", 1})

// Emits and moves particles that the player draws as camera-facing squares (position, size,
// colour). The world's ParticleSimulator advances every enabled system on an active object
// after LateUpdate, by the frame's scaled time; random picks come from the world's seeded
// generator, so a seed repeats a run exactly.
//
// Playing, it emits for main.duration seconds (after main.startDelay), again and again when
// main.loop. isPlaying() holds from Play until it is stopped or, without loop, until the
// cycle is over and its last particle has died. Switching the object off stops and clears
// it; switching it on plays it again when main.playOnAwake.
class ParticleSystem : public Behaviour {
    FF_CLASS(ParticleSystem, Behaviour)
public:
    // No system holds more, whatever main.maxParticles says, so bad data cannot eat the memory.
    static constexpr int kParticleLimit = 100000;

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ForceOverLifetimeModule forceOverLifetime;
    ParticleNoiseModule noise;

    // Starts (or resumes after Pause); a system already playing goes on as it is. With
    // children, every particle system below it too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every particle; playing goes on.
    void Clear(bool withChildren = true);
    // Makes `count` particles now, playing or not (capped at main.maxParticles).
    void Emit(int count);

    [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }
    [[nodiscard]] bool isPaused() const { return state_ == State::Paused; }
    // Stopped and with no particles left.
    [[nodiscard]] bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    [[nodiscard]] bool isEmitting() const;
    // Seconds since Play, within the current cycle.
    [[nodiscard]] float time() const;
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    // How many particles it may hold: main.maxParticles within 0..kParticleLimit.
    [[nodiscard]] int capacity() const;
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] Vector3 WorldPosition(const Particle& p) const;

    // One step of the simulation: age, move, emit. Called by the ParticleSimulator.
    void Advance(double dt, Random& random);

    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    enum class State { Stopped, Playing, Paused };

    // For bindings by name (animation events, buttons): with children, stop keeps particles.
    void PlayAll() { Play(); }
    void StopAll() { Stop(); }

    void PlayOne();
    void StopOne(ParticleSystemStopBehavior behavior);
    void Spawn(Random& random);
    // The systems this call acts on: this one, and those below it when asked.
    [[nodiscard]] std::vector<ParticleSystem*> Targets(bool withChildren);

    State state_ = State::Stopped;
    bool emitting_ = false;
    double elapsed_ = 0;    // seconds since Play, start delay included
    double emitCarry_ = 0;  // part of a particle owed by the rate, carried to the next step
    std::vector<Particle> particles_;
};

}  // namespace ff
