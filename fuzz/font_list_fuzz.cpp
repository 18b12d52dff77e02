// Character lists of the bitmap font sheets as they come from the archives.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/toolkit/bitmap_font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    std::vector<uint16_t> map(kGlyphMapEntries, 0);
    font_list_fill_map(map.data(), data, static_cast<uint32_t>(size));
    return 0;
}
