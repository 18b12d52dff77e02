// The run-time values around the save block, binding it, and reading slot files.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/save.hpp"
#include "data/save/slot_check.hpp"
#include "data/save_layout.hpp"
#include "data/save_tizu.hpp"
#include "platform/bytes.hpp"
#include "shell/common/boxes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/scene.hpp"

uint8_t* game_para = nullptr;
uint8_t* sys_para = nullptr;
char system_save_name[plat::kPathLimit];
char game_save_name[plat::kPathLimit];
int32_t autosave_done = 0;
int32_t save_menu_slot = -1;

namespace {

// The game modes the system file keeps a last slot and a record area for.
constexpr int32_t kModesKept = SIZE_SYS_SAVE_LAST_SLOT / 4;
constexpr uint32_t kModeRecordSize = 1024;

int32_t current_mode = 1;
// Zero or more lets save_bind_plain use the file layer's buffer; a negative value means no slot.
int32_t current_slot = 0;
int32_t last_slot = -1;

uint8_t static_block[SAVEFILE_BUFFER_SIZE];
uint8_t fallback_block[SAVE::GAME_PARA_SIZE];
// Only a block that was bound can hold anything but zeros.
bool fallback_used = true;

// Guards the system file's per-mode areas, since the mode is used directly as an index into them.
bool mode_kept(int32_t mode) {
    return mode >= 0 && mode < kModesKept;
}

void refuse(int32_t slot, const char* why) {
    std::string path = game_path(savefile_path(slot));
    log_txt_printf("%s refused: %s\n", path.c_str(), why);
    InfoBox("%sは壊れているため読み込めません。\nファイルはそのまま残します。", path.c_str());
}

} // namespace

void save_mode_set(int32_t mode) {
    current_mode = mode;
}
int32_t save_mode_get() {
    return current_mode;
}
void save_slot_set(int32_t slot) {
    current_slot = slot;
}
int32_t save_slot_get() {
    return current_slot;
}
void save_last_slot_set(int32_t slot) {
    last_slot = slot;
}
int32_t save_last_slot_get() {
    return last_slot;
}

// One 4-byte entry per mode, so mode 1 lies 4 bytes into the table. A mode outside the table
// stores nothing, and save_mode_slot_get answers -1 for it.
void save_mode_slot_store() {
    if (mode_kept(current_mode)) plat::wr_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4 * current_mode, current_slot);
}
void save_mode_slot_from_menu() {
    if (mode_kept(current_mode)) plat::wr_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4 * current_mode, save_menu_slot);
}
int32_t save_mode_slot_get() {
    return mode_kept(current_mode) ? plat::rd_i32(sys_save, OFF_SYS_SAVE_LAST_SLOT + 4 * current_mode) : -1;
}

// ORs the mode's 1024 bytes together: zero means the area is empty, and any other result says no
// more than that something is set.
uint32_t save_mode_record_any(int32_t mode) {
    if (!mode_kept(mode)) return 0;
    uint32_t any = 0;
    const uint8_t* area = sys_save + OFF_SYS_SAVE_MODE_RECORD + kModeRecordSize * static_cast<uint32_t>(mode);
    for (uint32_t i = 0; i < kModeRecordSize; i++) any |= area[i];
    return any;
}

bool save_slot_exists(int32_t slot) {
    return savefile_exists(slot) != 0;
}

const FILE_DATE* save_slot_file_info(int32_t slot) {
    return savefile_date(slot);
}

// The slot goes to -1 as well, so a later bind takes the fallback block and not the buffer of the
// game just left.
void save_unbind() {
    game_para = nullptr;
    sys_para = nullptr;
    current_slot = -1;
}

// Without a buffer or a slot the pointers go to the fallback block, so code that writes through
// them still has a whole block behind it. Both pointers are set together and so describe the same
// block.
void save_bind_plain() {
    uint8_t* buffer = savefile_buffer();
    if (buffer && current_slot >= 0) {
        game_para = buffer;
    } else {
        if (fallback_used) savefile_clear_block(fallback_block, sizeof(fallback_block));
        fallback_used = true;
        game_para = fallback_block;
    }
    sys_para = game_para + SAVE::OFF_SYS_PARA;
}

void save_bind() {
    save_bind_plain();
    // Unpacking replaces the working maps and quests, so it is skipped while the work buffer is
    // selected; otherwise looking into another slot would overwrite those of the game in play.
    if (!savefile_is_work()) save_tizu_unpack();
}

uint8_t* save_static_block() {
    return static_block;
}

// Missing and refused differ in what they leave behind: a missing file clears the active buffer,
// while a refusal by the header check leaves the buffer as it was. Callers depend on this to keep
// the current game.
int32_t save_slot_read(int32_t slot) {
    if (!savefile_buffer()) return kSaveReadMissing;
    if (!save_slot_exists(slot)) {
        savefile_clear_active();
        return kSaveReadMissing;
    }
    // The head and the length first: a damaged file must not take the place of the game in the buffer.
    uint8_t head[SAVE::HEAD_SIZE];
    uint64_t length = 0;
    // Zero counts as no file, a negative result as a failed read, and a positive one goes on to
    // the header check.
    int got = file_load(savefile_path(slot), head, sizeof(head), &length);
    if (got == 0) {
        savefile_clear_active();
        return kSaveReadMissing;
    }
    if (got < 0) return kSaveReadRefused; // the file layer has told the player
    if (const char* why = slot_file_fault(head, length)) {
        refuse(slot, why);
        return kSaveReadRefused;
    }
    got = savefile_read(slot);
    return got > 0 ? kSaveReadOk : got == 0 ? kSaveReadMissing : kSaveReadRefused;
}

int32_t save_slot_load() {
    if (current_slot < 0) return kSaveReadMissing;
    int32_t got = save_slot_read(current_slot);
    // Returning here leaves play time and binding as they were. A missing file goes on instead:
    // its cleared buffer is bound and the play time starts from zero.
    if (got == kSaveReadRefused) return got;
    play_time_ms = 0;
    save_bind();
    return got;
}
