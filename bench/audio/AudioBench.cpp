// Per-frame cost of the audio backends with a game's worth of sources, and of rendering the clips.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "game/content/sounds/SoundSet.h"

namespace {

const bool kNullDriver = ::setenv("ALSOFT_DRIVERS", "null", 0) == 0;

engine::AudioClip Clip(float seconds) {
    return engine::AudioClip::FromSamples("c", std::vector<float>(std::size_t(seconds * 44100), 0.1f), 1,
                                          44100);
}

// Ten sources (the sound manager's and the footsteps), music looping, a burst of one-shots every frame.
void Frame(benchmark::State& state, engine::AudioBackend& backend) {
    std::vector<engine::SourceHandle> sources;
    for (int i = 0; i < 10; ++i) sources.push_back(backend.CreateSource());
    backend.SetClip(sources[0], Clip(10.0f));
    backend.SetLoop(sources[0], true);
    backend.Play(sources[0]);
    const engine::AudioClip shot = Clip(0.2f);
    int n = 0;
    for (auto _ : state) {
        backend.PlayOneShot(sources[std::size_t(1 + n++ % 9)], shot);
        backend.SetVolume(sources[0], 0.8f);
        backend.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(backend.IsPlaying(sources[0]));
    }
}

void BM_SilentFrame(benchmark::State& state) {
    engine::SilentBackend backend;
    Frame(state, backend);
}
BENCHMARK(BM_SilentFrame);

void BM_OpenALFrame(benchmark::State& state) {
    auto backend = engine::OpenALBackend::Open("");
    if (!backend) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    Frame(state, *backend);
}
BENCHMARK(BM_OpenALFrame);

void BM_RenderAllSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tapway::sounds::RenderAll());
}
BENCHMARK(BM_RenderAllSounds)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
