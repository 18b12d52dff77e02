// The game folder recorded for the updater and for starts with an argument.
#include <cstring>

#include "platform/keystore.hpp"
#include "shell/common/game_path.hpp"

const char kGamePathKey[] = "Software\\TAVOLINSOFT\\QX";

void reg_gamepath_write(const char* key_path, const char* folder) {
    // Nothing is reported when the store cannot be written: the game runs on without it.
    plat::keystore_set_string(key_path, "GAMEPATH", folder ? folder : "");
}

void reg_gamepath_read(const char* key_path, char* out) {
    out[0] = 0;
    plat::KeyValue v;
    for (uint32_t i = 0; plat::keystore_enum_value(key_path, i, &v); ++i) {
        if (v.name != "GAMEPATH") continue; // the name must match exactly
        size_t n = v.data.size() < plat::kPathLimit - 1 ? v.data.size() : plat::kPathLimit - 1;
        std::memcpy(out, v.data.data(), n);
        out[n] = 0;
        return;
    }
}
