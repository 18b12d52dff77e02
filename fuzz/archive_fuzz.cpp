// Data archives: the header and entry table are checked at mount, then every label the table names is looked
// up, sized and loaded (link entries included).
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static bool once = [] {
        // The boot list names a single archive and is written once per process; the archive itself
        // is replaced by each input.
        folder.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
        folder.write("outside.bin", "outside file");
        return true;
    }();
    (void)once;
    folder.write("QX_A.DAT", data, size);
    cls_filectrl_init();
    // The header fields below are read from the raw input, so it must be at least a header long.
    if (cls_filectrl_open_boot() < 0 || size < SIZE_ARCHIVE_HEADER) return 0;
    uint32_t count = plat::rd_u32(data, OFF_ARCHIVE_ENTRY_COUNT);
    uint64_t table = plat::rd_u32(data, OFF_ARCHIVE_TABLE_OFFSET);
    for (uint32_t i = 0; i < count && i < 64; i++) {
        // Summed in 64 bits, so a table offset near the 32-bit limit cannot wrap round and pass
        // the bounds test.
        uint64_t rec = table + static_cast<uint64_t>(i) * SIZE_ARCHIVE_ENTRY;
        if (rec + SIZE_ARCHIVE_ENTRY > size) break;
        // The extra zero byte ends a label that fills its whole field.
        char label[SIZE_ARCHIVE_ENTRY_LABEL + 1] = {};
        std::memcpy(label, data + rec, SIZE_ARCHIVE_ENTRY_LABEL);
        if (!cls_filectrl_exists(label)) continue;
        uint32_t n = cls_filectrl_size(label);
        if (void* p = cls_filectrl_load(label)) mem_free(p);
        if (n <= (1u << 20)) {
            // The extra byte keeps the buffer from being empty when an entry has size 0.
            std::vector<uint8_t> buf(n + 1);
            cls_filectrl_load_into(label, buf.data());
        }
    }
    return 0;
}
