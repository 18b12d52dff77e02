// The audio callback's work: one 1,024-frame block mixed from 64 looping sources.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio.hpp"
#include "platform/audio_test.hpp"
#include "tone.hpp"

namespace mixer_bench {

void mix_64(benchmark::State& state, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    plat::audio_open_manual();
    const plat::SoundLibrary* lib = plat::sound_library_load();
    lib->initialize();
    std::vector<plat::SoundPlayer*> players;
    for (int i = 0; i < plat::kAudioSources; i++) {
        const std::vector<uint8_t>& d = i % 2 ? a : b;
        plat::SoundPlayer* p = lib->create_from_memory(d.data(), static_cast<uint32_t>(d.size()), 1);
        p->SetVolume(80);
        p->PlayLoop();
        players.push_back(p);
    }
    std::vector<int16_t> out(2 * 1024);
    for (auto _ : state) {
        plat::audio_render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    for (auto* p : players) p->Release();
    plat::audio_close();
}

// WAV effects, half of them at 22,050 Hz mono (resampled).
void BM_MixWav64(benchmark::State& state) {
    mix_64(state, tone_wav({880, 500, 44100, 2, 0.3}), tone_wav({440, 500, 22050, 1, 0.3}));
}
BENCHMARK(BM_MixWav64);

// Ogg Vorbis decoded as it plays, the heaviest case.
void BM_MixOgg64(benchmark::State& state) {
    mix_64(state, tone_ogg({880, 500, 44100, 2, 0.3}), tone_ogg({440, 500, 22050, 1, 0.3}));
}
BENCHMARK(BM_MixOgg64);

} // namespace mixer_bench
