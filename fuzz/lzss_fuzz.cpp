// LZSS blocks as they come from loose files and pack entries.
#include <cstdint>
#include <vector>

#include "shell/common/engine_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    uint32_t n;
    if (!LzssDecodedSize(data, static_cast<uint32_t>(size), &n)) return 0;
    std::vector<uint8_t> out(n);
    LzssDecode(data, static_cast<uint32_t>(size), out.data());
    return 0;
}
