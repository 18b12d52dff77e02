// Message files as they come from the archives: checked and bound, then every line of every message read and
// parsed as a script line.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/common/memory.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x1000000) return 0;
    static const bool ready = (mes_data_init(), true); // the map; no archive holds the files
    (void)ready;
    auto* bytes = static_cast<uint8_t*>(mem_alloc(static_cast<uint32_t>(size + 1), "mes_fuzz"));
    if (!bytes) return 0;
    if (size) std::memcpy(bytes, data, size);
    std::memset(mes_id_map, 0, sizeof(MES_ID_ENTRY) * kMesNames);
    if (mes_file_bind(0, bytes, static_cast<uint32_t>(size), "DID_MES_00_DAT")) {
        size_t total = 0;
        for (int32_t id = 0; id < kMesNames; id++) {
            const int32_t count = mes_line_count(id);
            for (int32_t n = -1; n <= count && n < 4096; n++) {
                const char* line = mes_line_get(id, n);
                total += std::strlen(line);
                event_parse_line(line);
            }
        }
        mes_file_free(0);
        (void)total;
    }
    return 0;
}
