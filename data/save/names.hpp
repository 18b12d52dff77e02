// The story characters' names in the world record (char_name_tbl) and their copy in the system file. Names are
// cut to their field at a character boundary, so a long or unterminated name never runs into the next entry.
#pragma once
#include <cstdint>

// Copies the text into a field of cap bytes, zero-filled behind it.
void name_copy(uint8_t* field, uint32_t cap, const char* text);
void char_name_set(uint32_t entry, const char* text);
// The unit's name into the entry, and from there into the system file's entry when it has one.
void char_name_from_unit(uint32_t entry, const uint8_t* unit);
