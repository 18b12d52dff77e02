// The special cells of the stage being built, read from its placement codes in the map table: where the party
// starts, where enemies, flying and swimming units and bosses stand. Each list holds grid cells (row x 22 +
// column) by the code's index, -1 where no code gave one; a cell handed out is set back to -1.
#pragma once
#include <cstdint>

struct STAGE_CELL_LIST {
    int32_t cell[30];
    int32_t count; // the highest index set + 1
};

// Placement codes: party start 716-734 (index code - 715), enemies 740-769, movement class 1 770-773, class 2
// 774-777 (kept, not used for placement), bosses 779-782.
extern STAGE_CELL_LIST stage_cells_start, stage_cells_enemy, stage_cells_class1, stage_cells_class2, stage_cells_boss;

void stage_cells_reset();
void stage_cell_set_start(int32_t column, int32_t row, int32_t index);
void stage_cell_set_enemy(int32_t column, int32_t row, int32_t index);
void stage_cell_set_class1(int32_t column, int32_t row, int32_t index);
void stage_cell_set_class2(int32_t column, int32_t row, int32_t index);
void stage_cell_set_boss(int32_t column, int32_t row, int32_t index);
// Resets the lists and reads the stage's codes over map columns 0-15 and map rows 1-7 (grid rows 0-6).
void stage_cells_read(int32_t stage);
