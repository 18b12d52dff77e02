// The message files: every story script, help page and talk of the game, in two files of the archives, indexed by
// the built-in script names. A message id is the number of a script's name; the same number is the story event id.
#pragma once
#include <cstdint>

#include "ui/event/mes_names.hpp"

constexpr int32_t kMesFileSlots = 4;

// A loaded file: slot 0 holds DID_MES_00_DAT, slot 1 DID_MES_01_DAT; slots 2 and 3 are only ever cleared.
struct MES_FILE_SLOT {
    uint32_t loaded;
    uint8_t* bytes; // the file as fetched, owned by the slot
    uint8_t* base;
    const uint8_t* lines;   // the line-offset array
    const uint8_t* scripts; // the script table
    uint32_t size;
    int32_t script_count;
};
extern MES_FILE_SLOT mes_files[kMesFileSlots];

// The message-id map: per id the file slot and the script's index in that file ("mesx", zero-filled at start).
struct MES_ID_ENTRY {
    uint16_t slot;
    uint16_t index;
};
extern MES_ID_ENTRY* mes_id_map;

void mes_data_init();
// Loads both files again unless `set` is the set loaded last.
void mes_data_load(int32_t set);
// Loads the label into the slot and maps its scripts; a missing label leaves the slot unloaded, a damaged file is
// refused with a log line.
void mes_file_load(int32_t slot, const char* label);
// Takes a file's bytes (a mem_alloc allocation, owned by the slot from now on) and maps its scripts; false (and the
// bytes freed) when the file is damaged.
bool mes_file_bind(int32_t slot, uint8_t* bytes, uint32_t size, const char* label);
void mes_file_free(int32_t slot);
// The message id of a script name, -1 for an empty or unknown name.
int32_t mes_id_find(const char* name);
void mes_id_map_set(int32_t id, int32_t slot, int32_t index);

// Line n of message id; the shared empty text past the script's end, and for anything that reads no loaded file.
const char* mes_line_get(int32_t id, int32_t n);
const char* mes_line(int32_t id, int32_t n);
int32_t mes_line_count(int32_t id);
