// The overlay merge of the texture pool: a packed picture and its "_M" overlay, each expanded, the overlay laid over
// the picture. The input is the picture's byte count (4 bytes), the picture, then the overlay.
#include <cstdint>

#include "gfx/texfile.hpp"
#include "gfx/tga_image.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"
#include "silent_boxes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentBoxes boxes;
    if (size < 4 || size > 0xFFFFFFFFu) return 0;
    const uint32_t rest = static_cast<uint32_t>(size - 4);
    uint32_t first = plat::rd_u32(data, 0);
    if (first > rest) first = rest;
    const uint8_t* base_data = data + 4;
    const uint8_t* over_data = base_data + first;
    if (!texfile_check(base_data, first) || !texfile_check(over_data, rest - first)) return 0;
    uint8_t* base = texfile_tenkai(base_data, first, nullptr);
    uint8_t* over = texfile_tenkai(over_data, rest - first, nullptr);
    if (base && over) tex_merge_overlay(base, over);
    mem_free(base);
    mem_free(over);
    return 0;
}
