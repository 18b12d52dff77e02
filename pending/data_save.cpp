// Stand-ins for the save block and the data model's services: nothing is bound, no slot file exists unless the
// test script says so; each call is recorded.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/savefile.hpp"

uint8_t* game_para = nullptr;
uint8_t* sys_para = nullptr;
int32_t autosave_done = 0;
char system_save_name[plat::kPathLimit];
char game_save_name[plat::kPathLimit];

namespace {
int32_t current_mode = 0;
int32_t current_slot = 0;
uint8_t static_block[SAVEFILE_BUFFER_SIZE]; // the slot layer clears and fills it whole
} // namespace

void save_mode_set(int32_t mode) {
    stand_in_record(("save_mode_set " + std::to_string(mode)).c_str());
    current_mode = mode;
}
int32_t save_mode_get() {
    return current_mode;
}
void save_slot_set(int32_t slot) {
    stand_in_record(("save_slot_set " + std::to_string(slot)).c_str());
    current_slot = slot;
}
int32_t save_slot_get() {
    return current_slot;
}
void save_last_slot_set(int32_t) {
    stand_in_record("save_last_slot_set");
}
int32_t save_mode_slot_get() {
    return stand_in_script().mode_last_slot;
}
bool save_slot_exists(int32_t slot) {
    const auto& files = stand_in_script().slot_files;
    return std::find(files.begin(), files.end(), slot) != files.end();
}
void save_bind() {
    stand_in_record("save_bind");
}
void save_unbind() {
    stand_in_record("save_unbind");
    current_slot = -1;
}
void save_slot_load() {
    stand_in_record(("save_slot_load " + std::to_string(current_slot)).c_str());
}
int32_t save_system_write() {
    stand_in_record("save_system_write");
    // The start has written the system file already; the environment dialog and report name it from here.
    std::snprintf(system_save_name, sizeof(system_save_name), "%s", game_path("QX_SYS.SAV").c_str());
    return 0;
}
void save_auto() {
    stand_in_record("save_auto");
}
void game_start_fix_name() {
    stand_in_record("game_start_fix_name");
}
void game_start_fix_para() {
    stand_in_record("game_start_fix_para");
}
bool save_game_started() {
    return stand_in_script().game_started;
}
void save_game_started_set() {
    stand_in_record("save_game_started_set");
    stand_in_script().game_started = true;
}
uint8_t* save_static_block() {
    return static_block;
}

void clock_stamp_now() {
    stand_in_record("clock_stamp_now");
    stand_in_script().clock_stamp = plat::filetime_to_local(plat::clock_filetime_now());
}
uint64_t clock_stamp_get() {
    return stand_in_script().clock_stamp;
}
uint64_t clock_stamp_checked() {
    return stand_in_script().clock_checked;
}
// Gold moves in the bound world record, saturated at the cap and never below 0.
void gold_add(int64_t amount) {
    stand_in_record(("gold_add " + std::to_string(amount)).c_str());
    if (sys_para) plat::wr_i64(sys_para, SP::OFF_GOLD, add_cap64(plat::rd_i64(sys_para, SP::OFF_GOLD), amount));
}
void gold_sub(int64_t amount) {
    stand_in_record(("gold_sub " + std::to_string(amount)).c_str());
    if (!sys_para || amount <= INT64_MIN) return;
    const int64_t gold = plat::rd_i64(sys_para, SP::OFF_GOLD);
    plat::wr_i64(sys_para, SP::OFF_GOLD, gold < amount ? 0 : add_cap64(gold, -amount));
}
void exp_pool_add(int64_t amount) {
    stand_in_record(("exp_pool_add " + std::to_string(amount)).c_str());
}
void chr_gfx_release_all() {
    stand_in_record("chr_gfx_release_all");
}
void save_slot_list_free() {
    stand_in_record("save_slot_list_free");
}
