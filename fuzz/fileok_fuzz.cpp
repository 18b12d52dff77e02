// The seen-picture list as the start finds it: loaded or kept aside, then searched and added to.
#include <cstdint>
#include <cstdio>

#include "fuzz_folder.hpp"
#include "shell/common/fileok.hpp"
#include "silent_boxes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static SilentBoxes boxes;
    folder.write("QX_FILE.SAV", data, size);
    fileok_init();
    if (fileok_count() < 0 || fileok_count() > static_cast<int>(FILEOK_RECORD_COUNT)) __builtin_trap();
    fileok_find("CID_LOGO");
    fileok_add("CID_FUZZ_NEW");
    if (fileok_count() > 0 && !fileok_find("CID_FUZZ_NEW") && fileok_count() < static_cast<int>(FILEOK_RECORD_COUNT))
        __builtin_trap();
    folder.remove("QX_FILE.SAV.damaged");
    return 0;
}
