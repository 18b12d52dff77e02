// QIM containers read from disk: entries found by name, decoded, converted and copied into surfaces.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "gfx/qim_layout.hpp"
#include "gfx/qim_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/qx_qim_fuzz_" + std::to_string(getpid()) + ".qim";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    CQimLoader q;
    for (const char* name : {"a", "font", "IMAGE01"}) {
        // A null result means the entry was loaded; anything else skips to the next name.
        if (q.Load(path.c_str(), name) != nullptr) continue;
        uint32_t w, h;
        q.GetSize(&w, &h);
        // Four bytes a pixel hold the widest format, and the 16-bit ones use half. The product is
        // taken in size_t, as 65536 by 65536 would wrap to 0 in 32 bits; the extra 4 keep the
        // buffer from being empty.
        std::vector<uint8_t> surface(static_cast<size_t>(w) * h * 4 + 4);
        for (uint32_t format : {QIM_DEST_A8R8G8B8, QIM_DEST_R5G6B5, QIM_DEST_A1R5G5B5, QIM_DEST_A4R4G4B4}) {
            q.CopyToSurface(surface.data(), w * (format == QIM_DEST_A8R8G8B8 ? 4 : 2), format);
            q.CopyToSurfaceDithered(surface.data(), w * (format == QIM_DEST_A8R8G8B8 ? 4 : 2), format);
        }
    }
    std::remove(path.c_str());
    return 0;
}
