// The save block: binding, the current and last slots, loading, the system-file write and the repairs at every
// game entry; and the data model's other services the shell calls.
#pragma once
#include <cstdint>

#include "platform/fs.hpp"

extern uint8_t* game_para;
extern uint8_t* sys_para;
// The file names last used for the system file and for a slot (empty until the first save).
extern char system_save_name[plat::kPathLimit];
extern char game_save_name[plat::kPathLimit];
// Set by an automatic save, cleared at every game entry.
extern int32_t autosave_done;

void save_mode_set(int32_t mode);
int32_t save_mode_get();
void save_slot_set(int32_t slot);
int32_t save_slot_get();
void save_last_slot_set(int32_t slot);
int32_t save_mode_slot_get();
bool save_slot_exists(int32_t slot);
void save_bind();
void save_unbind();
// What reading a slot file gives.
enum SaveRead : int32_t {
    kSaveReadRefused = -1, // damaged or unreadable: the player was told, the buffer and the file are as they were
    kSaveReadMissing = 0,  // no file: the buffer is cleared
    kSaveReadOk = 1,
};
// Reads the slot file into the active buffer without rebinding.
int32_t save_slot_read(int32_t slot);
// Loads the current slot (nothing when none is current) and binds it; a refused file leaves the game in play
// bound as it was.
int32_t save_slot_load();
// Binds to the active buffer when a slot is current, else to the zeroed fallback block.
void save_bind_plain();
// The slot last picked on the slot screen (-1 none); the slot screen sets it, save_mode_slot_from_menu reads it.
extern int32_t save_menu_slot;
void save_mode_slot_from_menu();
// OR of the bytes of the mode's record area in the system file; 0 when it is blank.
uint32_t save_mode_record_any(int32_t mode);
// The explicit save of the current slot.
void save_slot_write();
// Clears the active buffer and makes a new game in it: the start value (0 keeps 11), the difficulty (0 keeps 3)
// and the hero's name.
void save_new_game(int32_t value, int32_t difficulty, const char* hero_name);
// The difficulty names by value 0-7 (five double-byte characters, "エキスパート" six).
extern const char* const difficulty_name_tbl[8];
int32_t save_system_write();
// The automatic save of the current slot (nothing while a script has stopped saving).
void save_auto();
void game_start_fix_name();
void game_start_fix_para();
// The world record's game-started flag.
bool save_game_started();
void save_game_started_set();

// The static save block the slot layer is given at boot.
uint8_t* save_static_block();

void clock_stamp_now();
// The stored local time (a file time), and the same corrected for a clock set back by an hour or more.
uint64_t clock_stamp_get();
uint64_t clock_stamp_checked();
// Gold and lifetime gold, each saturated; gold_sub never leaves less than 0.
void gold_add(int64_t amount);
void gold_sub(int64_t amount);
// The stored-experience pool and its lifetime total, each saturated.
void exp_pool_add(int64_t amount);
