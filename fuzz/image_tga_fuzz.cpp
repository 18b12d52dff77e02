// TGA pictures (uncompressed and run-length): the information read, the full decode and the signature dispatch.
#include <cstddef>
#include <cstdint>

#include "platform/gpu/image_decode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::gpu::DecodedImage head, full, any;
    if (plat::gpu::decode_tga(data, size, &head, true)) (void)head.width;
    if (plat::gpu::decode_tga(data, size, &full, false) && full.argb.size() != size_t{full.width} * full.height)
        __builtin_trap();
    plat::gpu::decode_image(data, size, &any, false);
    return 0;
}
