// Saving: the header and slot-index words filled in, play time folded into the world record, the block written up
// to its last unit record in use, then the system file.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/scene.hpp"

// How far the last save got: 1 begun, 2 slot number accepted, 3 automatic save skipped, 4 slot
// file written, 5 system file written too. A failure leaves the last stage reached, with the
// reason in save_message.
int32_t save_status = 0;
char save_message[plat::kPathLimit + 128];

namespace {

// Play time is kept at 960 units a second, the frame loop's rate of 16 a frame.
constexpr uint32_t kPlayUnitsPerSecond = 960;

void fill_head() {
    uint8_t* h = game_para;
    std::memcpy(h + SHEAD::OFF_MAGIC, SHEAD::MAGIC, 4);
    plat::wr_u32(h, SHEAD::OFF_DATE1, SHEAD::DATE1);
    plat::wr_u32(h, SHEAD::OFF_DATE2, SHEAD::DATE2);
    plat::wr_u32(h, SHEAD::OFF_ZERO16, 0);
    plat::wr_u32(h, SHEAD::OFF_SYS_PARA_SIZE, SAVE::SYS_PARA_SIZE);
    plat::wr_u32(h, SHEAD::OFF_CHR_PARA_SIZE, SAVE::CHR_PARA_SIZE);
    plat::wr_u32(h, SHEAD::OFF_ITEM_INST_SIZE, IINST::SIZE);
    // Clears 20 bytes, words 11 to 15; the kept words on either side are not touched.
    std::memset(h + SHEAD::OFF_ZERO44, 0, SHEAD::OFF_KEPT64 - SHEAD::OFF_ZERO44);
    // Each record carries its own index; from the last one in use on they carry -1.
    int32_t last = -1;
    // Finds the last record in use while numbering them all; the loop below then takes the numbers
    // back from that record on. If record 9 is the last, 0 to 8 keep their index, 9 and later get
    // -1, and 10 records are stored. Gaps before the last one are stored too.
    for (uint32_t slot = 0; slot < SAVE::CHR_COUNT; slot++) {
        uint8_t* u = game_para + SAVE::OFF_CHR_PARA + slot * SAVE::CHR_PARA_SIZE;
        plat::wr_i32(u, CHR::OFF_SLOT_INDEX, static_cast<int32_t>(slot));
        if (plat::rd_u32(u, CHR::OFF_IN_USE) != 0) last = static_cast<int32_t>(slot);
    }
    if (last >= 0)
        for (uint32_t slot = static_cast<uint32_t>(last); slot < SAVE::CHR_COUNT; slot++)
            plat::wr_i32(game_para + SAVE::OFF_CHR_PARA + slot * SAVE::CHR_PARA_SIZE, CHR::OFF_SLOT_INDEX, -1);
    const uint32_t stored = static_cast<uint32_t>(last + 1);
    plat::wr_u32(h, SHEAD::OFF_CHR_STORED, stored);
    // Must equal the sum slot_file_fault expects, or the file is refused on reading. With no unit
    // in use it is 2,373,808, the header and world record alone.
    plat::wr_u32(h, SHEAD::OFF_TOTAL_BYTES, SAVE::SYS_PARA_SIZE + SAVE::HEAD_SIZE + SAVE::CHR_PARA_SIZE * stored);
}

// Carries upward through seconds, minutes and hours. With 59 minutes 59 seconds stored and 2000
// units pending, 2 seconds are added and 80 units stay for the next save: seconds reach 61,
// minutes 60, and the record ends at one hour more, 0 minutes, 1 second.
void fold_play_time() {
    uint32_t seconds = plat::rd_u32(sys_para, SP::OFF_PLAY_SECONDS) + play_time_ms / kPlayUnitsPerSecond;
    play_time_ms %= kPlayUnitsPerSecond;
    uint32_t minutes = plat::rd_u32(sys_para, SP::OFF_PLAY_MINUTES) + seconds / 60;
    plat::wr_u32(sys_para, SP::OFF_PLAY_HOURS, plat::rd_u32(sys_para, SP::OFF_PLAY_HOURS) + minutes / 60);
    plat::wr_u32(sys_para, SP::OFF_PLAY_SECONDS, seconds % 60);
    plat::wr_u32(sys_para, SP::OFF_PLAY_MINUTES, minutes % 60);
}

void save_body(bool automatic) {
    save_status = 1;
    save_message[0] = '\0';
    // Maps and quests go back into the world record and the header is filled before any test
    // below, so this happens even when the save is then skipped or fails.
    if (game_para) {
        save_tizu_pack();
        fill_head();
    }
    const int32_t slot = save_slot_get();
    save_last_slot_set(slot);
    if (slot < 0) {
        std::snprintf(save_message, sizeof(save_message), "セーブスロット(%d)が不正の値です。\n", slot);
        return;
    }
    save_status = 2;
    save_mode_slot_store();
    if (!game_para || !sys_para) {
        std::snprintf(save_message, sizeof(save_message), "%s",
                      !game_para ? "GAME_PARA が不正の値です。\n" : "SYS_PARA が不正の値です。\n");
        // With no block bound the system file is still written, which keeps the mode's slot stored
        // just above.
        save_system_write();
        return;
    }
    if (automatic) {
        // The stop word ends an automatic save without touching any file; the autosave switch
        // below still lets the system file be written.
        if (plat::rd_u32(sys_para, SP::OFF_SAVE_STOP) != 0) {
            save_status = 3;
            return;
        }
        if (plat::rd_u32(sys_para, SP::OFF_AUTOSAVE_OFF) != 0) {
            save_system_write();
            save_status = 3;
            return;
        }
    }
    // Comes after the automatic save's exits, so a skipped save leaves the time pending. If the
    // write then fails, the time is already in the record and isn't counted again.
    fold_play_time();
    const int written = savefile_write_size(slot, plat::rd_u32(game_para, SHEAD::OFF_TOTAL_BYTES));
    std::snprintf(game_save_name, sizeof(game_save_name), "%s", game_path(savefile_path(slot)).c_str());
    if (!written) {
        std::snprintf(save_message, sizeof(save_message), "%sのセーブに失敗しました。\n", game_save_name);
        return;
    }
    save_status = 4;
    if (!save_system_write()) {
        std::snprintf(save_message, sizeof(save_message), "%s", "システムファイルのセーブに失敗しました。\n");
        return;
    }
    save_status = 5;
}

bool in_mission() {
    return sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
}

} // namespace

void save_slot_write() {
    save_body(false);
}

void save_auto() {
    save_body(true);
}

// Takes the manual path, so neither the stop word nor the autosave switch is tested here;
// autosave_try tests the switch itself.
void autosave_run() {
    if (!in_mission()) save_slot_write();
}

void autosave_try() {
    if (in_mission() || (sys_para && plat::rd_u32(sys_para, SP::OFF_AUTOSAVE_OFF) != 0)) return;
    autosave_run();
    // Set whatever the save's outcome; save_status tells whether it succeeded.
    autosave_done = 1;
}

// The result depends on sys_save_write alone, and system_save_name is filled in on failure too.
int32_t save_system_write() {
    const int written = sys_save_write();
    fileok_write();
    std::snprintf(system_save_name, sizeof(system_save_name), "%s", game_path("QX_SYS.SAV").c_str());
    return written ? static_cast<int32_t>(SYS_SAVE_SIZE) : 0;
}
