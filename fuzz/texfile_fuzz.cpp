// Packed image data as it comes from the archives, expanded into a TGA image.
#include <cstdint>

#include "gfx/texfile.hpp"
#include "shell/common/memory.hpp"
#include "silent_boxes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentBoxes boxes;
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t n = static_cast<uint32_t>(size);
    // Every canvas the expander takes is reached: it refuses those larger than any game picture itself.
    TEX_DATA slot{};
    mem_free(texfile_tenkai(data, n, &slot));
    return 0;
}
