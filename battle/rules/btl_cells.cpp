/*
 * Finds who stands on a battle cell by walking the unit slots, or by reading a table that keeps
 * the answers of one earlier walk. The scan returns standing enemies, and the side and kind
 * lookups narrow its answer; an actor's allies and foes are put together from that and
 * deploy_at_cell. The table is filled when the outermost freeze is built and is not refreshed
 * afterwards, so a change of position or state stays unseen until the last freeze ends.
 */
#include "battle/rules/btl_cells.hpp"

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"

namespace {

// Counts the live freezes, so that a nested one reuses the table and its end does not send the
// scan back to the slots while an outer one still lives.
int32_t freeze_depth = 0;
int32_t frozen[BTL_CELL_MAP];

bool scanned(const uint8_t* u) {
    return btl_unit_present(u) && btl_unit::side(u) == BTL_SIDE_ENEMY && btl_unit::state(u) != BTL_STATE_FALLEN;
}

uint32_t side_of_id(int32_t id) {
    return btl_unit::side(chr_get_by_id(id));
}
int32_t kind_of_id(int32_t id) {
    return btl_unit::kind(chr_get_by_id(id));
}

} // namespace

BtlCellScanFreeze::BtlCellScanFreeze() {
    if (freeze_depth++ > 0) return;
    for (int32_t& id : frozen) id = -1;
    // The first unit in slot order keeps its cell, as the scan would find it first.
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!scanned(u)) continue;
        const int32_t col = btl_unit::col(u), row = btl_unit::row(u);
        // Columns outside the strip are dropped before the cell number is built, or such a unit
        // could be entered under a cell of another row. The live scan compares column and row
        // apart and has no such risk.
        if (col < 0 || col >= BTL_STRIP_COLS || row < 0) continue;
        const int32_t cell = btl_cell(col, row);
        if (cell < BTL_CELL_MAP && frozen[cell] < 0) frozen[cell] = btl_unit::id(u);
    }
}

BtlCellScanFreeze::~BtlCellScanFreeze() {
    freeze_depth--;
}

int32_t btl_cell_scan(int32_t cell, int32_t flag) {
    // The scan was only ever written for enemies: with the flag set it finds nobody.
    if (flag == 1) return -1;
    // Cells outside the table go to the slots even during a freeze, since the fill leaves out the
    // units that stand there.
    if (freeze_depth > 0 && cell >= 0 && cell < BTL_CELL_MAP) return frozen[cell];
    const int32_t col = cell % BTL_STRIP_COLS, row = cell / BTL_STRIP_COLS;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (scanned(u) && btl_unit::col(u) == col && btl_unit::row(u) == row) return btl_unit::id(u);
    }
    return -1;
}

int32_t btl_cell_enemy(int32_t cell) {
    const int32_t id = btl_cell_scan(cell, 0);
    return id >= 0 && side_of_id(id) == BTL_SIDE_ENEMY ? id : -1;
}

int32_t btl_cell_non_enemy(int32_t cell) {
    const int32_t id = btl_cell_scan(cell, 0);
    return id >= 0 && side_of_id(id) != BTL_SIDE_ENEMY ? id : -1;
}

int32_t btl_cell_side8(int32_t cell) {
    const int32_t id = btl_cell_scan(cell, 0);
    return id >= 0 && side_of_id(id) == 8 ? id : -1;
}

int32_t btl_cell_side3_scan(int32_t cell) {
    const int32_t id = btl_cell_scan(cell, 1);
    return id >= 0 && side_of_id(id) == 3 ? id : -1;
}

bool btl_cell_no_enemy(int32_t cell) {
    return btl_cell_scan(cell, 0) == -1 && btl_cell_scan(cell, 1) == -1;
}

int32_t btl_cell_enemy_not_chest(int32_t cell) {
    const int32_t id = btl_cell_enemy(cell);
    return id >= 0 && kind_of_id(id) != kKindChest ? id : -1;
}

int32_t btl_cell_chest(int32_t cell) {
    const int32_t id = btl_cell_enemy(cell);
    return id >= 0 && kind_of_id(id) == kKindChest ? id : -1;
}

int32_t btl_cell_unit_any(int32_t cell) {
    const int32_t enemy = btl_cell_enemy_not_chest(cell);
    if (enemy > 0) return enemy;
    const int32_t member = deploy_at_cell(cell);
    return member > 0 ? member : -1;
}

int32_t btl_cell_ally_of(const uint8_t* actor, int32_t cell) {
    if (!actor) return -1;
    if (btl_unit::side(actor) == BTL_SIDE_ENEMY) return btl_cell_enemy_not_chest(cell);
    const int32_t member = deploy_at_cell(cell);
    if (member < 0) return -1;
    const uint8_t* u = chr_get_by_id(member);
    // Castles and skipped units are nobody's allies, yet btl_cell_foe_of still offers them to an
    // enemy actor.
    if (btl_unit::kind(u) == kKindCastle || btl_unit::side(u) == BTL_SIDE_SKIPPED) return -1;
    return member;
}

int32_t btl_cell_foe_of(const uint8_t* actor, int32_t cell) {
    if (!actor) return -1;
    if (btl_unit::side(actor) == BTL_SIDE_ENEMY) return deploy_at_cell(cell);
    return btl_cell_enemy_not_chest(cell);
}

int32_t btl_cell_any_of(const uint8_t* actor, int32_t cell) {
    if (!actor) return -1;
    const bool enemy = btl_unit::side(actor) == BTL_SIDE_ENEMY;
    // The order matters only where an enemy and a deployed unit share the cell.
    const int32_t first = enemy ? btl_cell_foe_of(actor, cell) : btl_cell_ally_of(actor, cell);
    if (first >= 0) return first;
    return enemy ? btl_cell_ally_of(actor, cell) : btl_cell_foe_of(actor, cell);
}
