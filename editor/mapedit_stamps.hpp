// The ten recent stamps (what a click puts on the map): texture pieces, map areas with a copy of the document they
// were cut from, and enemy and ally placement codes; and the two palettes of placement codes.
#pragma once
#include <cstdint>

#include "editor/mapedit_layout.hpp"

extern uint8_t mapedit_stamps[STAMP::COUNT][STAMP::SIZE];
// The document copy of each map-area stamp (null for the other kinds).
extern uint8_t* mapedit_stamp_copies[STAMP::COUNT];
// The current entry; -1 none.
extern int32_t mapedit_stamp_cur;

// The placement codes of the palettes, in palette order (6 a row).
constexpr int32_t kEnemyCodeCount = 42, kAllyCodeCount = 10, kPaletteColumns = 6;
extern const uint16_t mapedit_enemy_codes[kEnemyCodeCount];
extern const uint16_t mapedit_ally_codes[kAllyCodeCount];

// Empties the list (map-area copies given back); entry 0 becomes current.
void mapedit_stamp_clear();
// Each builds its entry and, unless an equal one is listed (which then becomes current, answer false), pushes the
// oldest out and stores it first (answer true; the caller makes entry 0 current). A palette position past the last
// code adds nothing (false).
bool mapedit_stamp_add_piece(int32_t texture, int32_t src_x, int32_t src_y, int32_t width, int32_t height);
bool mapedit_stamp_add_enemy(int32_t palette_x, int32_t palette_y);
bool mapedit_stamp_add_ally(int32_t palette_x, int32_t palette_y);
// A map-area stamp of the current document, never compared; false only when no copy can be had.
bool mapedit_stamp_add_area(int32_t src_x, int32_t src_y, int32_t width, int32_t height);
// The current entry when it is in use, else null.
const uint8_t* mapedit_stamp_current();
