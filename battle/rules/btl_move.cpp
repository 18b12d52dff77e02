#include "battle/rules/btl_move.hpp"

#include <algorithm>
#include <iterator>
#include <limits>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "data/growth/experience.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/siren.hpp"

int32_t btl_unit_pass_map[BTL_CELL_MAP];
int32_t btl_dist_blocked[BTL_CELL_MAP];
int32_t btl_dist_through[BTL_CELL_MAP];
int32_t btl_move_map[BTL_CELL_MAP];
int32_t btl_mark_map[BTL_CELL_MAP];
BTL_UNIT_LIST btl_chest_list;

namespace {

// Actions that keep the unit where it stands: 638 unless status 165 lets it move, and 133.
constexpr int32_t kActionRooted = 638, kActionStill = 133;
constexpr uint8_t kClassImmobile = 8;
constexpr int32_t kDistanceCap = 256;

uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Whether the unit may cross the cell by the plain rules, the exit markers a party unit may step on, and the rule of
// kind 681 (which the side-3 units it stands with let through).
bool open_for(uint8_t* unit, int32_t cell, bool party, bool kind681) {
    if (kind681) {
        if (btl_cell_side3_scan(cell) < 0) return btl_cell_enterable(unit, cell) == 1;
        return btl_cell_no_enemy(cell);
    }
    if (btl_cell_enterable(unit, cell) != 0) return true;
    return party && btl_cell_side8(cell) >= 0;
}

} // namespace

int32_t btl_move_allowance(const uint8_t* unit) {
    if (!unit) return 0;
    const int32_t action = btl_base_action(chr_active_skill(unit));
    if (action == kActionRooted && btl_status_count(unit, kStatusFreeStep) == 0) return 0;
    if (action == kActionStill) return 0;
    if (chr_kind_class(unit) == kClassImmobile) return 0;
    const int64_t base = btl_unit::battle_value(unit, kStatMove);
    if (btl_unit::side(unit) != BTL_SIDE_PARTY) return clamp32(base);
    int64_t v = base + btl_party_class18_count(); // the base is a recomputed movement, far from the edges
    if (v < 0) v = 1;
    if (siren_move_half()) v = (v + 1) / 2;
    if (siren_move_one()) v = 1;
    return clamp32(v);
}

int32_t btl_pass_map_at(int32_t cell) {
    if (!btl_cell_in_view(cell)) return 0;
    const bool staged = world_u32(SP::OFF_STAGE_MASK_FLAG) != 0 || world_u32(SP::OFF_MISSION_FLAG) != 0;
    if (staged) return world_u32(SP::OFF_PASS_MASK + 4 * static_cast<uint32_t>(cell)) != 0 ? 1 : 0;
    return cell % BTL_STRIP_COLS >= 2 ? 1 : 0;
}

void btl_pass_map(int32_t* out) {
    for (int32_t c = 0; c < BTL_CELL_MAP; c++) out[c] = btl_pass_map_at(c);
}

void btl_reach_maps_build(uint8_t* unit, int32_t* pass_out, int32_t* dist_out, bool through) {
    std::fill(pass_out, pass_out + BTL_CELL_MAP, 0);
    if (!unit) {
        btl_dist_map(-1, pass_out, dist_out);
        return;
    }
    // Nobody moves while the map is laid: every cell asks one scan of the enemies and one of the deployed units.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    const bool party = btl_unit::side(unit) == BTL_SIDE_PARTY;
    const bool kind681 = btl_unit::base_kind(unit) == kKind681;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            const int32_t cell = btl_cell(col, row);
            bool open = open_for(unit, cell, party, kind681);
            if (!open && through && unit_at_cell(cell) > 0) open = true;
            pass_out[cell] = open ? 1 : 0;
        }
    btl_dist_map(btl_unit::cell(unit), pass_out, dist_out);
}

void btl_dist_map(int32_t origin, const int32_t* pass, int32_t* dist) {
    for (int32_t c = 0; c < BTL_CELL_MAP; c++) dist[c] = pass[c] != 0 ? 0 : -1;
    if (origin < 0 || origin >= BTL_CELL_MAP) return;
    dist[origin] = -1;
    // Level by level from the origin: every distance is the length of a shortest way over open cells, so a queue
    // gives the same map as passes over the view, level after level.
    int32_t queue[BTL_CELL_MAP], head = 0, tail = 0;
    queue[tail++] = origin;
    constexpr int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (head < tail) {
        const int32_t cell = queue[head++];
        const int32_t d = cell == origin ? 0 : dist[cell];
        if (d + 1 >= kDistanceCap) break;
        const int32_t col = cell % BTL_STRIP_COLS, row = cell / BTL_STRIP_COLS;
        for (const auto& s : steps) {
            if (!btl_in_view(col + s[0], row + s[1])) continue;
            const int32_t next = btl_cell(col + s[0], row + s[1]);
            if (pass[next] == 0 || dist[next] != 0 || next == origin) continue;
            dist[next] = d + 1;
            queue[tail++] = next;
        }
    }
}

bool btl_reach_maps(uint8_t* unit) {
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    btl_reach_maps_build(unit, btl_unit_pass_map, btl_dist_blocked, false);
    btl_reach_maps_build(unit, btl_unit_pass_map, btl_dist_through, true);
    const int32_t allowance = btl_move_allowance(unit);
    for (int32_t c = 0; c < BTL_CELL_MAP; c++)
        btl_move_map[c] = btl_dist_blocked[c] > 0 && btl_dist_blocked[c] <= allowance ? 1 : 0;
    return allowance != 0;
}

bool btl_move_range_build(uint8_t* unit) {
    // Only the unit itself moves while the maps and marks are made (and is never its own mark): the other units'
    // cells and the aura counts come from one scan each.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    BtlAuraFreeze auras;
    btl_reach_maps(unit);
    btl_move_targets_mark(unit);
    return btl_move_allowance(unit) > 0;
}

bool btl_move_range_fwd(uint8_t* unit) {
    return btl_move_range_build(unit);
}

void btl_move_targets_mark(uint8_t* unit) {
    btl_mark_clear();
    if (!unit) return;
    const int32_t self = btl_unit::id(unit);
    // The unit alone moves, and the scans of other units see the same field from every cell it could stand on (the
    // unit itself, found where it stands, is no mark).
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    BTL_UNIT_LIST reached;
    btl_targets_from_stands(unit, btl_move_map, &reached);
    for (int32_t i = 0; i < reached.count; i++) {
        const int32_t id = reached.ids[i];
        if (id == self) continue;
        const uint8_t* t = chr_get_by_id(id);
        if (!t) continue;
        const int32_t cell = btl_unit::cell(t);
        if (cell >= 0 && cell < BTL_CELL_MAP) btl_mark_map[cell] = 2;
    }
}

int32_t btl_mark_clear() {
    std::fill(std::begin(btl_mark_map), std::end(btl_mark_map), 0);
    return 0;
}

void btl_chest_list_add(int32_t col, int32_t row) {
    if (static_cast<uint32_t>(col) >= BTL_VIEW_COLS || static_cast<uint32_t>(row) > BTL_VIEW_ROWS) return;
    const int32_t id = btl_cell_chest(btl_cell(col, row));
    if (id < 0) return;
    for (int32_t i = 0; i < btl_chest_list.count; i++)
        if (btl_chest_list.ids[i] == id) return;
    if (btl_chest_list.count < BTL_UNIT_LIST_MAX) btl_chest_list.ids[btl_chest_list.count++] = id;
}

namespace {

void chests_around(int32_t col, int32_t row) {
    btl_chest_list_add(col + 1, row);
    btl_chest_list_add(col, row + 1);
    btl_chest_list_add(col - 1, row);
    btl_chest_list_add(col, row - 1);
}

} // namespace

int32_t btl_chest_near_move(const uint8_t* unit) {
    btl_chest_list.count = 0;
    if (btl_unit::side(unit) != BTL_SIDE_PARTY) return 0;
    const int32_t self = btl_unit::cell(unit);
    BtlCellScanFreeze still;
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            const int32_t cell = btl_cell(c, r);
            if (btl_move_map[cell] != 0 || cell == self) chests_around(c, r);
        }
    return btl_chest_list.count;
}

int32_t btl_chest_near_actor() {
    btl_chest_list.count = 0;
    const uint8_t* actor = chr_get_by_id(btl_actor);
    if (btl_unit::side(actor) != BTL_SIDE_PARTY) return 0;
    chests_around(btl_unit::col(actor), btl_unit::row(actor));
    return btl_chest_list.count;
}
