// Cost of synthesising a clip from its definition, of mixing a buffer for a number of
// sounds, and of a frame with sources playing (bringing them up to the clock).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/World.h"

namespace ff {
namespace {

constexpr const char* kTune =
    "loop tempo 120 beat 0.5 notes C4 E4 G4 E4 A3 C4 E4 - F3 A3 C4 A3 G3 B3 D4 - wave triangle";

// `samples` lives outside the loop, so its size after the last build gives both the item count and
// the seconds of sound.
void BM_SynthLoopClip(benchmark::State& state) {
    std::vector<float> samples;
    for (auto _ : state) {
        std::string problem = ClipSynth::Build(kTune, kAudioSampleRate, samples);
        benchmark::DoNotOptimize(problem);
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
    state.counters["seconds_of_sound"] = static_cast<double>(samples.size()) / kAudioSampleRate;
}
BENCHMARK(BM_SynthLoopClip);

// A world with n looping sources that share one clip. Pitch alternates from 1.0, so n = 1 has no
// resampled source and n = 8 has four.
struct Playing {
    World world;
    std::unique_ptr<AudioClip> clip = std::make_unique<AudioClip>();
    std::vector<AudioSource*> sources;

    explicit Playing(int n) {
        world.MakeCurrent();
        clip->definition = kTune;
        (void)clip->Prepare();
        for (int i = 0; i < n; ++i) {
            AudioSource* s = world.CreateGameObject("s")->AddComponent<AudioSource>();
            s->playOnAwake = false;
            s->loop = true;
            s->volume = 0.1f;
            s->pitch = i % 2 == 0 ? 1.0f : 1.5f;  // half of them resampled
            s->clip = clip.get();
            s->Play();
            sources.push_back(s);
        }
        // One step before any timing, so the first frame after Play isn't measured.
        world.Step(0.016);
    }
};

// Only Mix is timed; the world isn't stepped in the loop. The buffer holds two floats per frame,
// 1024 for 512 frames. An item is one frame of one voice, so 32 voices count 512 * 32 = 16384
// items per iteration.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    Playing p(voices);
    constexpr int kFrames = 512;
    std::vector<float> out(2 * kFrames);
    AudioSystem& audio = p.world.GetSystem<AudioSystem>();
    for (auto _ : state) {
        audio.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames * voices);
    // Seconds of sound mixed per second of wall time.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrames / kAudioSampleRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

// The reverse of BM_MixBuffer: the world is stepped and Mix isn't called from the loop. An item is
// one source in one frame.
void BM_FrameWithSources(benchmark::State& state) {
    Playing p(static_cast<int>(state.range(0)));
    for (auto _ : state)
        p.world.Step(0.016);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSources)->Arg(8)->Arg(64);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
