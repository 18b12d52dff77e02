// Ogg Vorbis data held in memory, as the sound library plays it: opened, then decoded for a bounded time.
#include <cstdint>
#include <vector>

#include "platform/audio.hpp"
#include "platform/audio_test.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    static const plat::SoundLibrary* lib = [] {
        plat::audio_open_manual();
        const plat::SoundLibrary* l = plat::sound_library_load();
        l->initialize();
        return l;
    }();
    plat::SoundPlayer* p = lib->create_from_memory(data, static_cast<uint32_t>(size), 1);
    if (!p) return 0;
    p->PlayLoop();
    std::vector<int16_t> out(2 * 4096);
    for (int i = 0; i < 8; i++) plat::audio_render(out.data(), 4096);
    p->Release();
    return 0;
}
