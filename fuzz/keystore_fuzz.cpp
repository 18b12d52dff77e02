// The key store's reader over any file text: every value of the game's key is enumerated.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/keystore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    plat::KeyValue v;
    for (uint32_t i = 0; i < 64 && plat::keystore_enum_in(text, "Software\\TAVOLINSOFT\\QX", i, &v); ++i) {}
    return 0;
}
