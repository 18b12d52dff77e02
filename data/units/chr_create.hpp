// Making units: a record filled from its kind, the creators of the player's units, tavern offers and stage
// units, names for new units, and the conversion of a unit into another kind. Creators return the new unit id,
// the negative slot answer when the bank is full, or 0 when the record cannot be found.
#pragma once
#include <cstdint>

// Buffers given to chr_pick_name hold this many bytes.
constexpr uint32_t kChrPickNameBuffer = 32;
// Where a unit's name is cut when it is the kind's own name.
constexpr uint32_t kChrNameCut = 12;

// A name for a new unit of the kind: the fixed name of kinds 242 and 245, else the first of the kind's
// alternative names that no unit bears, else its own name cut to 12 bytes.
void chr_pick_name(int32_t kind, char* out);

// The next number of the unit serial counter, which numbers the player's units as they come.
uint32_t chr_serial_next();
// Fills the record from the kind (nothing for a kind outside the table).
void chr_init_from_kind(int32_t kind, uint8_t* unit, int64_t level, const char* name, int32_t bank);
int32_t chr_new(int32_t kind, const char* name, int64_t level, int32_t bank);
int32_t chr_create(int32_t kind, const char* name, int64_t level, int32_t bank);
int32_t chr_create_at_level(int32_t kind, int64_t level);
// A stage unit in bank 2 when code is 10, else bank 1.
int32_t chr_create_stage_unit(int32_t kind, int32_t code, int64_t level);
int32_t nakama_add_lv1(int32_t kind);
int32_t nakama_add();
int32_t chr_offer_prepare(int32_t kind);
int32_t chr_hire(int32_t kind);
// A unit of kind `to` made from the first unit of kind `from`; 0 when a hired unit of `to` exists.
int32_t chr_convert(int32_t from, int32_t to);
