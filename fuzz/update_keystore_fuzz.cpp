// The updater's own reader of the game's key store, over any file text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updater/key_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (key_store_find(text, "Software\\TAVOLINSOFT\\QX", "GAMEPATH", 1024).size() >= 1024) __builtin_trap();
    key_store_find(text, "software\\tavolinsoft\\qx", "CDPATH", 256);
    return 0;
}
