/*
 * Takes a snapshot of which unit stands on each cell and answers lookups from it by side.
 * btl_occupancy_build walks the character slots in order, filters out units that are not here or
 * not on the field, and writes ids into three maps. The lookups share map_unit and differ in the
 * map they read and the side they accept. Moves made after a build are not seen until the next
 * one, so build before asking.
 */
#include "battle/rules/btl_occupancy.hpp"

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"

int32_t btl_unit_map[BTL_OCC_MAP];
int32_t btl_marked_map[BTL_OCC_MAP];
int32_t btl_side3_map[BTL_OCC_MAP];
int32_t btl_cell_mark_last;

namespace {

// States in which a unit is not on the field.
constexpr uint32_t kOffField[] = {0, 3, 5, 7, 8, 12, 18};

bool on_field(const uint8_t* u) {
    for (uint32_t s : kOffField)
        if (btl_unit::state(u) == s) return false;
    return !btl_unit::away(u);
}

// Enemies are matched by place, units of the other sides by deployment.
bool belongs_here(const uint8_t* u) {
    if (btl_unit::side(u) == BTL_SIDE_ENEMY) return chr_at_place(u);
    return chr_deployed_here(u);
}

// The unit of the map on the cell when its side passes the test.
template <typename F> int32_t map_unit(const int32_t* map, int32_t cell, F side_ok) {
    // The range test must come before the map is indexed. The side is read from the unit's record
    // at the time of the call, not stored by the build.
    if (cell < 0 || cell >= BTL_OCC_MAP || map[cell] < 0) return -1;
    return side_ok(btl_unit::side(chr_get_by_id(map[cell]))) ? map[cell] : -1;
}

} // namespace

void btl_occupancy_build() {
    for (int32_t c = 0; c < BTL_OCC_MAP; c++) btl_unit_map[c] = btl_marked_map[c] = btl_side3_map[c] = -1;
    btl_cell_mark_last = 0;
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        const uint8_t* u = chr_get_by_slot(slot);
        if (!btl_unit::in_use(u) || !belongs_here(u) || !on_field(u)) continue;
        const int32_t col = btl_unit::col(u);
        const int32_t cell = btl_cell(col, btl_unit::row(u));
        // The column needs its own test: one past the strip's width would fold into the next row
        // and still give a valid cell number. The unsigned cast also rejects negative columns.
        if (static_cast<uint32_t>(col) >= BTL_STRIP_COLS || cell < 0 || cell >= BTL_OCC_MAP) continue;
        const int32_t id = btl_unit::id(u);
        // Tested before the marker, so a marked side-3 unit never reaches btl_marked_map or
        // btl_cell_mark_last.
        if (btl_unit::side(u) == 3) {
            btl_side3_map[cell] = id;
        } else if (plat::rd_u32(u, CHR::OFF_STAGE_MARKER) != 0) {
            // Two marked units on a cell leave the first in this map and the last in
            // btl_marked_map.
            if (btl_unit_map[cell] == -1) btl_unit_map[cell] = id;
            btl_marked_map[cell] = id;
            btl_cell_mark_last = id;
        } else {
            // Overwrites without a test, so an unmarked unit replaces a marked one from an earlier
            // slot.
            btl_unit_map[cell] = id;
        }
    }
}

int32_t btl_cell_enemy_first(int32_t cell) {
    return map_unit(btl_unit_map, cell, [](uint32_t s) { return s == BTL_SIDE_ENEMY; });
}
int32_t btl_cell_party_first(int32_t cell) {
    return map_unit(btl_unit_map, cell, [](uint32_t s) { return s == BTL_SIDE_PARTY; });
}
int32_t btl_cell_other_first(int32_t cell) {
    return map_unit(btl_unit_map, cell, [](uint32_t s) { return s != BTL_SIDE_PARTY && s != BTL_SIDE_ENEMY; });
}
// Reads only the marked map, so an enemy without the marker is not found here.
int32_t btl_cell_enemy_last(int32_t cell) {
    return map_unit(btl_marked_map, cell, [](uint32_t s) { return s == BTL_SIDE_ENEMY; });
}
int32_t btl_cell_side3(int32_t cell) {
    return map_unit(btl_side3_map, cell, [](uint32_t s) { return s == 3; });
}
