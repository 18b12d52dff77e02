// Shared body of the image-file fuzz targets: one decoder's information read and full decode, then the signature
// dispatch over the same bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/gpu/image_decode.hpp"

using ImageDecoder = bool (*)(const uint8_t*, size_t, plat::gpu::DecodedImage*, bool);

inline int fuzz_image_decoder(ImageDecoder decode, const uint8_t* data, size_t size) {
    plat::gpu::DecodedImage head, full, any;
    decode(data, size, &head, true);
    if (decode(data, size, &full, false) && full.argb.size() != size_t{full.width} * full.height) __builtin_trap();
    plat::gpu::decode_image(data, size, &any, false);
    return 0;
}
