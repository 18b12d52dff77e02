// WAV images as sound effects and voices bring them: the chunk walk, then the samples played out.
#include <cstdint>
#include <vector>

#include "platform/audio.hpp"
#include "platform/audio_test.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::WavFormat format;
    const uint8_t* samples;
    uint32_t bytes;
    if (!plat::wav_parse(data, size, &format, &samples, &bytes)) return 0;
    if (samples < data || samples + bytes > data + size) __builtin_trap();
    static bool open = plat::audio_open_manual();
    (void)open;
    int source = plat::audio_buffer_create(format, samples, bytes);
    plat::audio_source_play(source, false);
    std::vector<int16_t> out(2 * 4096);
    plat::audio_render(out.data(), 4096);
    plat::audio_source_release(source);
    return 0;
}
