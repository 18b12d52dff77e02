// JPEG pictures: the information read, the full decode and the signature dispatch.
#include "image_fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz_image_decoder(plat::gpu::decode_jpeg, data, size);
}
