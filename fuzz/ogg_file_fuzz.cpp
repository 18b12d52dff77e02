// Ogg Vorbis streamed from a region of a file, as music is played: the data between other bytes of the file, opened
// whole and cut short, then decoded for a bounded time.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_folder.hpp"
#include "platform/audio.hpp"
#include "platform/audio_test.hpp"

namespace {

constexpr uint32_t kBefore = 37; // bytes of the file before the region

void play(const plat::SoundLibrary* lib, const std::string& file, uint32_t size) {
    plat::SoundPlayer* p = lib->create_from_file(file.c_str(), kBefore, size, 1);
    if (!p) return;
    p->PlayLoop();
    std::vector<int16_t> out(2 * 4096);
    for (int i = 0; i < 8; i++) plat::audio_render(out.data(), 4096);
    p->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFFu) return 0;
    static FuzzFolder folder;
    static const plat::SoundLibrary* lib = [] {
        plat::audio_open_manual();
        const plat::SoundLibrary* l = plat::sound_library_load();
        l->initialize();
        return l;
    }();
    std::vector<uint8_t> file(kBefore, 0x4F);
    file.insert(file.end(), data, data + size);
    file.insert(file.end(), 64, 0x53); // bytes after the region, never to be read
    folder.write("region.bin", file.data(), file.size());
    const std::string region = folder.path("region.bin");
    play(lib, region, static_cast<uint32_t>(size));
    play(lib, region, static_cast<uint32_t>(size / 2));
    play(lib, region, static_cast<uint32_t>(size + 1000)); // past the file's end: refused
    return 0;
}
