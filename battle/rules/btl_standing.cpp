/*
 * Decides whether a cell can take a unit that walks there or one that is newly placed. Both tests
 * are a chain of refusals, deployment first, that normally leaves the last word to the pass map.
 * The count over the surrounding block repeats the walking test cell by cell.
 */
#include "battle/rules/btl_standing.hpp"

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "quest/map_cells.hpp"

namespace {

bool someone_deployed_on(int32_t cell) {
    return deploy_at_cell(cell) != -1 || deploy_guest_at_cell(cell) != -1;
}

} // namespace

int32_t btl_cell_enterable_by(uint8_t* unit, int32_t kind, int32_t cell, bool skip_terrain) {
    if (someone_deployed_on(cell)) return 0;
    if (unit) {
        // Equal is still allowed: 10 used of 10 may enter, 11 may not.
        if (plat::rd_i64(unit, CHR::OFF_COST_USED) > plat::rd_i64(unit, CHR::OFF_COST_LIMIT)) return 0;
        if (!map_unit_can_enter(unit, cell)) return 0;
    } else if (!map_unit_id_can_enter(kind, cell)) {
        return 0;
    }
    if (!btl_cell_no_enemy(cell)) return 0;
    return skip_terrain ? 1 : btl_pass_map_at(cell);
}

int32_t btl_cell_enterable(uint8_t* unit, int32_t cell) {
    return btl_cell_enterable_by(unit, 0, cell, false);
}

int32_t btl_cell_free_at(int32_t cell, int32_t edge) {
    if (someone_deployed_on(cell) || map_cell_attr(cell) != 0 || !btl_cell_no_enemy(cell)) return 0;
    // The sign is tested because the remainder of a negative multiple of the width is 0, which
    // could pass for a column.
    if (edge == 1 && cell >= 0 && cell % BTL_STRIP_COLS == BTL_SPAWN_COL) return 1;
    return btl_pass_map_at(cell);
}

int32_t btl_cell_free(int32_t cell) {
    return btl_cell_free_at(cell, 0);
}

int32_t btl_cell_blocked_around(uint8_t* unit, int32_t cell) {
    const int32_t col = cell % BTL_STRIP_COLS, row = cell / BTL_STRIP_COLS;
    int32_t refused = 0;
    for (int32_t dy = -1; dy <= 1; dy++)
        for (int32_t dx = -1; dx <= 1; dx++) {
            // The centre cell counts too, so the result runs from 0 to 9.
            if (!btl_in_view(col + dx, row + dy)) continue;
            if (!btl_cell_enterable(unit, btl_cell(col + dx, row + dy))) refused++;
        }
    return refused;
}
