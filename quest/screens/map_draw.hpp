// The stage strip on the screen: the visible columns of map pictures with their scenery, the units of every cell
// between the back and the front layer, their decorations, the grid lines and the party's footsteps. The fog
// sprite's draw callback draws it all with one scratch sprite, then the fog and the field notices over it.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

// The colour the units and the footsteps are tinted with (white but while the field flashes).
struct MAP_FLASH {
    uint8_t r, g, b;
};
extern MAP_FLASH map_flash;
// The four footstep pictures of a walk, loaded by the walk while the party moves (null otherwise).
extern TEX_DATA* map_asi_mov_tex[4];

// Modes of the unit drawing: a cell of the row pass, the large unit's cell drawn before the front pictures (its
// chapter boss without the second picture), and a row-pass cell on a map whose large unit was drawn already.
enum MapUnitsMode : int32_t { kMapUnitsRow = 1, kMapUnitsLarge = 2, kMapUnitsAfterLarge = 3 };

void map_draw_strip(SPR_DATA* sprite);
void map_draw_units(SPR_DATA* sprite, int32_t cell, int32_t mode);
// A unit's decorations at its place on the map; the battle HUD draws them too.
void map_draw_hp_gauge(const uint8_t* unit, SPR_DATA* sprite);
void map_draw_name_plate(const uint8_t* unit, SPR_DATA* sprite);
void map_draw_status_icons(const uint8_t* unit, SPR_DATA* sprite);

// Where the unit stands on the screen: its cell through the map offsets, moved by its drawing offsets.
int32_t map_unit_x(const uint8_t* unit);
int32_t map_unit_y(const uint8_t* unit);
// The unit's mark byte as the field shows it: bit 0 the pointer rests on it, bit 1 it is the chosen unit.
uint8_t map_unit_mark(const uint8_t* unit);
