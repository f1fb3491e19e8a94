#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace ff::game {

// One of ScaryFX's effects: what is seen and what is heard.
struct FX_Class {
    FF_CLASS(FX_Class, void)
public:
    Ref<ParticleSystem> FX;
    Ref<AudioSource> audioSource;
};

}  // namespace ff::game
