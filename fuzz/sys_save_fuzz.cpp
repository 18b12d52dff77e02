// The system file as the start finds it: loaded or kept aside, migrated, written back. Whatever the file held, the
// record afterwards has its ranged values within their ranges.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_folder.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "silent_boxes.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFolder folder;
    static SilentBoxes boxes;
    folder.write("QX_SYS.SAV", data, size);
    if (sys_save_load()) {
        for (uint32_t off : {OFF_SYS_SAVE_BGM_VOLUME, OFF_SYS_SAVE_VOICE_VOLUME, OFF_SYS_SAVE_SE_VOLUME,
                             OFF_SYS_SAVE_MES_SPEED, OFF_SYS_SAVE_BTL_SPEED})
            if (plat::rd_u32(sys_save, off) > 10) __builtin_trap();
        if (plat::rd_u32(sys_save, OFF_SYS_SAVE_CAPTURE_NO) > 9999) __builtin_trap();
        sys_save_write();
    }
    // The next input starts from the same folder.
    folder.remove("QX_SYS.SAV.damaged");
    return 0;
}
