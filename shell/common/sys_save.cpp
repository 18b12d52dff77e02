#include "shell/common/sys_save.hpp"

#include <cstring>
#include <vector>

#include "platform/bytes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/log.hpp"

uint8_t sys_save[SYS_SAVE_SIZE];

namespace {

constexpr const char* kSysFile = "QX_SYS.SAV";
constexpr const char* kSysTransferFile = "QX_SYS_T.SAV";

// Set when the file exists but could not be read: writing the record then would replace the player's settings
// and gallery flags with a blank record.
bool load_failed = false;

constexpr int32_t kDisplaySmallWindowKind = 3;
// The length of the older file layout, whose missing fields the load fills in.
constexpr uint64_t kOlderFileSize = 128;
constexpr uint32_t kCaptureNameChars = 4;

struct Range {
    uint32_t offset;
    uint8_t width; // 4: a 32-bit word, 1: a byte
    uint32_t min, max;
};

// Fields whose values have a stated range. A file with anything else in them was not written by this program, and
// taking it would set sound, speeds and captures to values nothing can handle.
constexpr Range kRanges[] = {
    {OFF_SYS_SAVE_INIT_FLAG, 4, 1, 1},       {OFF_SYS_SAVE_BGM_VOLUME, 4, 0, 10},
    {OFF_SYS_SAVE_VOICE_VOLUME, 4, 0, 10},   {OFF_SYS_SAVE_SE_VOLUME, 4, 0, 10},
    {OFF_SYS_SAVE_CAPTURE_NO, 4, 0, 9999},   {OFF_SYS_SAVE_MES_SPEED, 4, 0, 10},
    {OFF_SYS_SAVE_MES_AUTO_SPEED, 4, 0, 10}, {OFF_SYS_SAVE_CFG_CHOICE_A, 4, 0, 4},
    {OFF_SYS_SAVE_BTL_SPEED, 4, 0, 10},      {OFF_SYS_SAVE_OPT_LEVEL_INFO, 1, 0, 2},
    {OFF_SYS_SAVE_OPT_JOB_INFO, 1, 0, 2},
};

struct Default {
    uint32_t offset;
    uint8_t width; // 4: a 32-bit word, 1: a byte
    uint32_t value;
};

// The fields whose default is not 0 (besides the capture name and the automatic-play bytes).
constexpr Default kDefaults[] = {
    {OFF_SYS_SAVE_BGM_VOLUME, 4, 6},
    {OFF_SYS_SAVE_VOICE_VOLUME, 4, 10},
    {OFF_SYS_SAVE_SE_VOLUME, 4, 8},
    {OFF_SYS_SAVE_CAPTURE_AUTO_INC, 4, 1},
    {OFF_SYS_SAVE_MES_SPEED, 4, 10},
    {OFF_SYS_SAVE_MES_AUTO_SPEED, 4, 7},
    {OFF_SYS_SAVE_BTL_SPEED, 4, 9},
    {OFF_SYS_SAVE_VOICE_ON, 1, 1},
    {OFF_SYS_SAVE_BGM_ON, 1, 1},
    {OFF_SYS_SAVE_SE_ON, 1, 1},
    {OFF_SYS_SAVE_MES_INSTANT, 1, 1},
    {OFF_SYS_SAVE_OPT_RECOVER_LEFT, 4, 1},
    {OFF_SYS_SAVE_OPT_BATTLE_TALK, 4, 1},
    {OFF_SYS_SAVE_OPT_TURN_END_CONFIRM, 4, 1},
    {OFF_SYS_SAVE_OPT_FAST_ADVANCE, 4, 0},
    {OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM, 4, 1},
    {OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 4, 1},
    {OFF_SYS_SAVE_DEFAULT_ONE, 1, 1},
    {OFF_SYS_SAVE_PAD_OFF, 1, 1},
    {OFF_SYS_SAVE_MIGRATED, 1, 1},
};

// A record as loaded from a file of that many bytes is one this program wrote: the length of the record or of the
// older layout, every ranged field within its range, the capture name terminated.
bool usable(const uint8_t* rec, uint64_t file_bytes) {
    if (file_bytes != SYS_SAVE_SIZE && file_bytes != kOlderFileSize) return false;
    for (const Range& r : kRanges) {
        uint32_t v = r.width == 4 ? plat::rd_u32(rec, r.offset) : rec[r.offset];
        if (v < r.min || v > r.max) return false;
    }
    return std::memchr(rec + OFF_SYS_SAVE_CAPTURE_NAME, 0, kCaptureNameChars + 1) != nullptr;
}

} // namespace

void sys_save_default() {
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_INIT_FLAG) != 0) return;
    std::memset(sys_save, 0, SYS_SAVE_SIZE);
    for (const Default& d : kDefaults) {
        if (d.width == 4)
            plat::wr_u32(sys_save, d.offset, d.value);
        else
            sys_save[d.offset] = static_cast<uint8_t>(d.value);
    }
    std::memcpy(sys_save + OFF_SYS_SAVE_CAPTURE_NAME, "CG", 3);
    std::memset(sys_save + OFF_SYS_SAVE_MJAUTO, 1, SIZE_SYS_SAVE_MJAUTO);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_INIT_FLAG, 1);
    sys_save_write();
}

int sys_save_load() {
    load_failed = false;
    if (!file_exists(kSysFile)) {
        // A transfer file that exists but cannot be read ends the start before anything is written, so that the
        // next start tries it again.
        std::vector<uint8_t> transfer;
        int have_transfer = 0;
        if (file_exists(kSysTransferFile)) {
            transfer.resize(SYS_SAVE_SIZE);
            uint64_t bytes = 0;
            have_transfer = file_load(kSysTransferFile, transfer.data(), SYS_SAVE_SIZE, &bytes);
            if (have_transfer < 0) {
                log_txt_printf("system file: %s cannot be read\n", kSysTransferFile);
                load_failed = true;
                return 0;
            }
            if (have_transfer > 0 && !usable(transfer.data(), bytes)) {
                file_set_aside(kSysTransferFile);
                have_transfer = 0;
            }
        }
        plat::wr_u32(sys_save, OFF_SYS_SAVE_INIT_FLAG, 0);
        sys_save_default();
        if (have_transfer > 0) {
            std::memcpy(sys_save, transfer.data(), SYS_SAVE_SIZE);
            sys_save_write();
        }
    }
    uint64_t bytes = 0;
    int got = file_load(kSysFile, sys_save, SYS_SAVE_SIZE, &bytes);
    if (got < 0) {
        log_txt_printf("system file: %s cannot be read; it is left as it is\n", kSysFile);
        load_failed = true;
        return 0;
    }
    if (got > 0 && !usable(sys_save, bytes)) {
        // A damaged file is kept aside and the start goes on as a first start would. When it cannot be moved, the
        // start ends rather than write over it.
        if (!file_set_aside(kSysFile)) {
            load_failed = true;
            return 0;
        }
        return sys_save_load();
    }
    if (sys_save[OFF_SYS_SAVE_MIGRATED] == 0) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4, plat::rd_u32(sys_save, OFF_SYS_SAVE_OLD_LAST_SLOT));
        sys_save[OFF_SYS_SAVE_MIGRATED] = 1;
    }
    if (sys_save[OFF_SYS_SAVE_EXT_FLAG] == 0) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_EXT_FLAG, 1);
        for (uint32_t i = 0; i < 3; i++) plat::wr_u32(sys_save, OFF_SYS_SAVE_CFG_VALUES + 4 * i, 10);
    }
    if (sys_save[OFF_SYS_SAVE_CFG_VALUE_F] == 0) sys_save[OFF_SYS_SAVE_CFG_VALUE_F] = 5;
    return 1;
}

int sys_save_write() {
    if (load_failed) {
        log_txt_printf("system file: not written, it could not be read at start\n");
        return 0;
    }
    return file_save(kSysFile, sys_save, SYS_SAVE_SIZE);
}

int small_window_mode() {
    return plat::rd_i32(sys_save, OFF_SYS_SAVE_DISP_WINDOW_KIND) >= kDisplaySmallWindowKind &&
                   plat::rd_u32(sys_save, OFF_SYS_SAVE_LOW_RES_QUALITY) == 0
               ? 1
               : 0;
}
