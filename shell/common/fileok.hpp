// The seen-picture list QX_FILE.SAV: the label of every archive picture ever shown, across all slots, in the
// order first seen. 8,192 records of 32 bytes; the first empty record ends the list.
#pragma once
#include <cstdint>

constexpr uint32_t FILEOK_RECORD_SIZE = 32;
constexpr uint32_t FILEOK_RECORD_COUNT = 8192;
constexpr uint32_t FILEOK_FILE_SIZE = FILEOK_RECORD_SIZE * FILEOK_RECORD_COUNT;

void fileok_init();
// Reads the list; a file of another length or with records that are not labels is kept aside (the player is told)
// and the list starts empty.
void fileok_load();
void fileok_write();
// Adds the label when absent and writes the list at once. A label over 31 characters, or one more label than
// the list holds, is not added (logged).
void fileok_add(const char* label);
int fileok_find(const char* label);
// The number of labels in the list.
int fileok_count();
