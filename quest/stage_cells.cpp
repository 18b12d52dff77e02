/*
 * Fills five shared lists with grid cells from the placement codes of one stage. stage_cells_read
 * clears them, walks the map and sends each code in a known range through set, which checks the
 * index and keeps the count. The setters for single cells take the same path but clear nothing
 * first.
 */
#include "quest/stage_cells.hpp"

#include <iterator>

#include "quest/map_cells.hpp"
#include "quest/map_tables.hpp"

STAGE_CELL_LIST stage_cells_start, stage_cells_enemy, stage_cells_class1, stage_cells_class2, stage_cells_boss;

namespace {

struct CodeRange {
    int32_t first, last, index_base;
    STAGE_CELL_LIST* list;
};
constexpr int32_t kFirstGridMapRow = 1, kLastGridMapRow = 7;

// An index outside the list is dropped silently. When two cells carry the same index the later one
// wins, and count can cover entries that are still -1.
void set(STAGE_CELL_LIST& list, int32_t column, int32_t row, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(std::size(list.cell))) return;
    list.cell[index] = row * kGridWidth + column;
    if (list.count < index + 1) list.count = index + 1;
}

} // namespace

void stage_cells_reset() {
    for (STAGE_CELL_LIST* list :
         {&stage_cells_start, &stage_cells_enemy, &stage_cells_class1, &stage_cells_class2, &stage_cells_boss}) {
        for (int32_t& c : list->cell) c = -1;
        list->count = 0;
    }
}

void stage_cell_set_start(int32_t column, int32_t row, int32_t index) {
    set(stage_cells_start, column, row, index);
}
void stage_cell_set_enemy(int32_t column, int32_t row, int32_t index) {
    set(stage_cells_enemy, column, row, index);
}
void stage_cell_set_class1(int32_t column, int32_t row, int32_t index) {
    set(stage_cells_class1, column, row, index);
}
void stage_cell_set_class2(int32_t column, int32_t row, int32_t index) {
    set(stage_cells_class2, column, row, index);
}
void stage_cell_set_boss(int32_t column, int32_t row, int32_t index) {
    set(stage_cells_boss, column, row, index);
}

void stage_cells_read(int32_t stage) {
    stage_cells_reset();
    // Start codes count from 715, so the first one, 716, fills entry 1 and no code fills entry 0.
    // Code 742 in column 5 of map row 3 becomes enemy entry 2, cell 2 x 22 + 5 = 49.
    const CodeRange ranges[] = {{716, 734, 715, &stage_cells_start},
                                {740, 769, 740, &stage_cells_enemy},
                                {770, 773, 770, &stage_cells_class1},
                                {774, 777, 774, &stage_cells_class2},
                                {779, 782, 779, &stage_cells_boss}};
    for (int32_t column = 0; column < kGridColumns; column++)
        for (int32_t map_row = kFirstGridMapRow; map_row <= kLastGridMapRow; map_row++) {
            const int32_t code = map_haiti_at(stage, column, map_row);
            for (const CodeRange& r : ranges)
                if (code >= r.first && code <= r.last) set(*r.list, column, map_row - 1, code - r.index_base);
        }
}
