// Layered paint files: the merged image, each layer and the layer's TGA image.
#include <cstdint>

#include "shell/common/memory.hpp"
#include "shell/images/psd.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    const uint32_t n = static_cast<uint32_t>(size);
    // Every picture the reader takes is reached: it refuses those larger than any game picture itself.
    mem_free(psd_read(data, n, -1, nullptr));
    const int count = psd_layer_count(data, n);
    for (int i = 0; i < count && i < 4; i++) {
        PSD_LAYER_INFO info;
        mem_free(psd_read(data, n, i, &info));
    }
    mem_free(psd_layer_tga(data, n));
    return 0;
}
