// Layered paint files: the merged image, each layer and the layer's TGA image.
#include <cstdint>

#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"
#include "shell/images/psd.hpp"

namespace {
constexpr uint64_t kFuzzPixels = 1u << 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t n = static_cast<uint32_t>(size);
    // Pictures up to the format's limits are valid; the fuzzer keeps to small ones so that runs stay fast.
    if (n >= 22 && uint64_t{plat::rd_be32(data, 18)} * plat::rd_be32(data, 14) > kFuzzPixels) return 0;
    mem_free(psd_read(data, n, -1, nullptr));
    const int count = psd_layer_count(data, n);
    for (int i = 0; i < count && i < 4; i++) {
        PSD_LAYER_INFO info;
        if (psd_layer_read(data, n, i, &info) && uint64_t(info.width) * uint64_t(info.height) > kFuzzPixels) return 0;
        mem_free(psd_read(data, n, i, &info));
    }
    mem_free(psd_layer_tga(data, n));
    return 0;
}
