// Pack files: the table is read at open, then entries are loaded and streamed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "shell/common/engine_files.hpp"
#include "shell/common/memory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps fuzz processes running side by side from overwriting each other's pack.
    static const std::string path = "/tmp/qx_pack_fuzz_" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (PackOpen(path.c_str())) {
        for (const char* name : {"A", "B.TXT", "SUB\\C.DAT"}) {
            uint8_t* bytes;
            uint32_t n;
            if (FileLoad(name, &bytes, &n)) EngineFree(bytes);
            if (ENGINE_FILE* s = FileOpen(name)) {
                uint8_t buf[64];
                // Reads up to 64 bytes a call, until one returns zero or less.
                while (FileRead(s, sizeof(buf), buf) > 0) {}
                FileClose(s);
            }
        }
    }
    // Reached after a refused open too, so that the next input starts with no pack left open.
    PackCloseAll();
    std::remove(path.c_str());
    return 0;
}
