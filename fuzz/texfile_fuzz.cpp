// Packed image data as it comes from the archives, expanded into a TGA image.
#include <cstdint>

#include "gfx/texfile.hpp"
#include "platform/msgbox.hpp"
#include "shell/common/memory.hpp"

namespace {

class SilentBoxes final : public plat::BoxProvider {
public:
    plat::BoxResult show(const char*, const char*, plat::BoxIcon) override { return plat::BoxResult::ok; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentBoxes boxes;
    plat::msgbox_install(&boxes);
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t n = static_cast<uint32_t>(size);
    // Canvases up to 8,192 square are valid; the fuzzer keeps to small ones so that runs stay fast.
    uint32_t w, h;
    if (texfile_canvas(data, n, &w, &h) && static_cast<uint64_t>(w) * h > 1024 * 1024) return 0;
    TEX_DATA slot{};
    mem_free(texfile_tenkai(data, n, &slot));
    return 0;
}
