// The save block of the game in play (GAME_PARA): the two pointers through which everything reaches it, the current
// and last slots and the game mode, reading and writing slot files, automatic saving, a new game, play time, gold
// and the stored-experience pool, and the repairs run at every game entry.
#pragma once
#include <cstdint>

#include "platform/fs.hpp"
#include "shell/common/file_routines.hpp"

// Bound to the slot layer's active buffer while a slot is current, else to a zero-filled fallback block; null
// after save_unbind. sys_para is game_para + 80.
extern uint8_t* game_para;
extern uint8_t* sys_para;
// The file names last used for the system file and for a slot (empty until the first save).
extern char system_save_name[plat::kPathLimit];
extern char game_save_name[plat::kPathLimit];
// Set by an automatic save, cleared at every game entry.
extern int32_t autosave_done;

// --- run-time values (save_slots.cpp) ---
void save_mode_set(int32_t mode);
int32_t save_mode_get();
void save_slot_set(int32_t slot); // -1 none
int32_t save_slot_get();
void save_last_slot_set(int32_t slot);
int32_t save_last_slot_get();
// The slot last picked on the slot screen (-1 none); the slot screen sets it, save_mode_slot_from_menu reads it.
extern int32_t save_menu_slot;
// The current game mode's last slot in the system file: set from the current slot, set from the menu's pick, read
// (-1 for a mode the system file keeps no slot for).
void save_mode_slot_store();
void save_mode_slot_from_menu();
int32_t save_mode_slot_get();
// OR of the bytes of the mode's record area in the system file; 0 when it is blank.
uint32_t save_mode_record_any(int32_t mode);
bool save_slot_exists(int32_t slot);
// The slot file's date record (the file must exist).
const FILE_DATE* save_slot_file_info(int32_t slot);

// --- binding (save_slots.cpp) ---
void save_unbind();
// Binds to the active buffer when a slot is current, else to the zeroed fallback block.
void save_bind_plain();
// save_bind_plain, then the stored maps and quests into their working block when the main buffer is active.
void save_bind();
// The static save block the slot layer is given at boot (SAVEFILE_BUFFER_SIZE bytes).
uint8_t* save_static_block();

// --- reading (save_slots.cpp) ---
// What reading a slot file gives.
enum SaveRead : int32_t {
    kSaveReadRefused = -1, // damaged or unreadable: the player was told, the buffer and the file are as they were
    kSaveReadMissing = 0,  // no file: the buffer is cleared
    kSaveReadOk = 1,
};
// Reads the slot file into the active buffer without rebinding. A file is read only when it is exactly as long as
// its header says and its header describes this block.
int32_t save_slot_read(int32_t slot);
// Loads the current slot (nothing when none is current) and binds it; a refused file leaves the game in play
// bound as it was.
int32_t save_slot_load();

// --- writing (save_write.cpp) ---
// The outcome of the last save (1 bad slot, 2 block missing or slot file not written, 3 automatic save skipped or
// only the system file written, 4 system file not written, 5 both written) and its failure text (empty after a
// success).
extern int32_t save_status;
extern char save_message[plat::kPathLimit + 128];
// The explicit save of the current slot, and the automatic one (which the script's save stop and the automatic-save
// switch hold back).
void save_slot_write();
void save_auto();
// save_slot_write outside a mission; the same only while automatic saving is on.
void autosave_run();
void autosave_try();
// Writes the system file and the seen-picture list; the system file's length when written, 0 when not.
int32_t save_system_write();

// --- a new game, money and game entry (new_game.cpp, game_entry.cpp) ---
// Clears the active buffer and makes a new game in it: the start value (0 keeps 11), the difficulty (0 keeps 3)
// and the hero's name.
void save_new_game(int32_t value, int32_t difficulty, const char* hero_name);
// The difficulty names by value 0-7 (five double-byte characters, "エキスパート" six).
extern const char* const difficulty_name_tbl[8];
// The title's difficulty list calls the same table by its own name.
inline constexpr const char* const (&title_difficulty_tbl)[8] = difficulty_name_tbl;
// The world record's game-started flag (the opening of a new game has been played).
bool save_game_started();
void save_game_started_set();
// Gold and lifetime gold, each saturated; gold_sub never leaves less than 0.
void gold_add(int64_t amount);
void gold_sub(int64_t amount);
// The stored-experience pool and its lifetime total, each saturated.
void exp_pool_add(int64_t amount);
// The story characters' names (and their copy in the system file) from the units that bear them.
void game_start_fix_name();
// The repair pass of every game entry over all units and the world record; its one-time steps are marked, so a
// second entry leaves what the first one set.
void game_start_fix_para();
// How many of the 20 achievement flags the medal-board repair weighs are set.
int32_t game_start_count_flags();
