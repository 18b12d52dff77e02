// The two map tables of the archives, loaded once at boot: the attribute of every map cell (DID_MAP_ZOKU_SAV)
// and the placement code of every stage cell (DID_MAP_HAITI_SAV), with the map editor's operations on them.
#pragma once
#include <cstdint>

#include "quest/strip_layout.hpp"

constexpr const char* kMapZokuLabel = "DID_MAP_ZOKU_SAV";
constexpr const char* kMapHaitiLabel = "DID_MAP_HAITI_SAV";

extern uint8_t map_zoku_tbl[MAPTBL::ZOKU_SIZE];
extern uint8_t map_haiti_tbl[MAPTBL::HAITI_SIZE];

// Clears the tables and the strip-active flag, then loads.
void map_tables_init();
// An entry of another size than its table is refused with a log line and leaves that table zero; one box names the
// entries refused. An entry missing from the archives only writes its log line.
void map_tables_load();

// Cells outside the tables answer 0.
uint8_t map_zoku_at(int32_t map, int32_t column, int32_t row);
uint16_t map_haiti_at(int32_t slot, int32_t column, int32_t row);

// The map editor's operations, on its current stage (edit_stage) and that stage's map. The editor keeps the stage
// being edited and the terrain class the attribute tool writes (0-3).
extern int32_t edit_stage;
extern int32_t edit_class;
void map_haiti_backup();
void map_haiti_restore();
void map_haiti_set(int32_t column, int32_t row, uint16_t value);
void map_haiti_tile(int32_t x, int32_t y, int32_t width, int32_t height);
uint8_t map_zoku_get(int32_t column, int32_t row);
void map_zoku_toggle(int32_t column, int32_t row);
