// The boot list: lines, blanks, tokens and double-byte characters, mounting whatever archives it names. Inputs
// with path separators are skipped so that only files of the fuzz folder can be named.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/archive_layout.hpp"
#include "shell/common/memory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static bool once = [] {
        // Two small archives, each with one label.
        for (const char* name : {"QX_BASE.DAT", "QX_ADD.DAT"}) {
            uint8_t a[SIZE_ARCHIVE_HEADER + SIZE_ARCHIVE_ENTRY + 4] = {};
            plat::wr_u32(a, OFF_ARCHIVE_ENTRY_COUNT, 1);
            plat::wr_u32(a, OFF_ARCHIVE_TABLE_OFFSET, SIZE_ARCHIVE_HEADER);
            std::memcpy(a + SIZE_ARCHIVE_HEADER, "DID_X", 5);
            plat::wr_u32(a, SIZE_ARCHIVE_HEADER + OFF_ARCHIVE_ENTRY_OFFSET, sizeof(a) - 4);
            plat::wr_u32(a, SIZE_ARCHIVE_HEADER + OFF_ARCHIVE_ENTRY_SIZE, 4);
            std::memcpy(a + sizeof(a) - 4, name + 3, 4);
            folder.write(name, a, sizeof(a));
        }
        return true;
    }();
    (void)once;
    for (size_t i = 0; i < size; i++)
        if (data[i] == '/' || data[i] == '\\') return 0;
    folder.write("QX_BOOT.DAT", data, size);
    cls_filectrl_init();
    if (cls_filectrl_open_boot() >= 0) {
        if (void* p = cls_filectrl_load("DID_X")) mem_free(p);
    }
    // The text routines alone, over the input as one text.
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char token[16];
    const char* p = text.data();
    while (p && *p) {
        const char* next = str_get_token(str_skip_blank(p), token, sizeof(token));
        p = next ? next : std::strchr(p, '\n');
        if (p && *p == '\n') p++;
    }
    return 0;
}
