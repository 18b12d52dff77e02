#include "battle/rules/ai/btl_ai_choice.hpp"

#include <algorithm>
#include <cstdlib>

#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/ai/btl_destination.hpp"
#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr int32_t kDecoyRange = 3;
constexpr int32_t kNearMax = 63;
// Far foes are sought over rows 0..7 and columns 0..19.
constexpr int32_t kFoeRows = 8, kFoeCols = 20;
// The home edge (columns 0..2) and the columns from which a unit heads for it (0..7).
constexpr int32_t kEdgeCols = 2, kNearCols = 7;

uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}
bool in_mission() {
    return world_u32(SP::OFF_MISSION_FLAG) != 0;
}
bool defence_battle() {
    return world_u32(SP::OFF_DEFENCE_FLAG) != 0;
}

int32_t distance(int32_t a, int32_t b) {
    return std::abs(a % BTL_STRIP_COLS - b % BTL_STRIP_COLS) + std::abs(a / BTL_STRIP_COLS - b / BTL_STRIP_COLS);
}

void hold(uint8_t* unit, bool on) {
    unit[CHR::OFF_AI_HOLD] = on ? 1 : 0;
}
bool held(const uint8_t* unit) {
    return unit[CHR::OFF_AI_HOLD] != 0;
}
void remember(uint8_t* unit, int32_t target) {
    plat::wr_i32(unit, CHR::OFF_AI_TARGET, target);
}

bool harming(const uint8_t* unit) {
    return btl_effect_class_harms(skl_sfx_kind(btl_base_action(chr_active_skill(unit))));
}

bool listed(int32_t id) {
    for (int32_t i = 0; i < btl_target_list.count; i++)
        if (btl_target_list.ids[i] == id) return true;
    return false;
}

// One of the ids at the least distance 1..63 from the cell, else one of them all (rnd_get).
int32_t nearest_of(const int32_t* ids, int32_t n, int32_t from) {
    if (n == 0) return -1;
    int32_t far[BTL_CELL_MAP];
    for (int32_t i = 0; i < n; i++) far[i] = distance(btl_unit::cell(chr_get_by_id(ids[i])), from);
    for (int32_t d = 1; d <= kNearMax; d++) {
        int32_t group[BTL_CELL_MAP], g = 0;
        for (int32_t i = 0; i < n; i++)
            if (far[i] == d) group[g++] = ids[i];
        if (g > 0) return group[btl_draw_index(g)];
    }
    return ids[btl_draw_index(n)];
}

// A cell on a shortest way between the acting unit and the unit m over `dist`, walked back from the cell `from`
// (the far end's), that the acting unit reaches this turn; among those of the best rank 0..63 (the distance to m,
// or the cell's value in `dist`), one drawn with rnd_get. -1 when none.
int32_t approach_cell(const uint8_t* unit, const uint8_t* m, const int32_t* dist, int32_t from, bool by_distance) {
    if (from < 0 || from >= BTL_CELL_MAP || dist[from] < 1) return -1;
    bool on_way[BTL_CELL_MAP] = {};
    on_way[from] = true;
    constexpr int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t level = dist[from] - 1; level >= 1; level--)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row);
                if (dist[cell] != level) continue;
                for (const auto& s : steps) {
                    if (!btl_in_view(col + s[0], row + s[1])) continue;
                    const int32_t next = btl_cell(col + s[0], row + s[1]);
                    if (on_way[next] && dist[next] == level + 1) {
                        on_way[cell] = true;
                        break;
                    }
                }
            }
    const int32_t allowance = btl_move_allowance(unit), target = btl_unit::cell(m);
    int32_t cells[BTL_CELL_MAP], n = 0, best = kNearMax + 1;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            const int32_t cell = btl_cell(col, row);
            if (!on_way[cell] || cell == from) continue;
            if (btl_dist_blocked[cell] < 1 || btl_dist_blocked[cell] > allowance) continue;
            const int32_t rank = by_distance ? distance(cell, target) : dist[cell];
            if (rank < 0 || rank > kNearMax || rank > best) continue;
            if (rank < best) {
                best = rank;
                n = 0;
            }
            cells[n++] = cell;
        }
    return n == 0 ? -1 : cells[btl_draw_index(n)];
}

// Toward m over the acting unit's own maps: the shortest ways through units to m's cell, ranked by the distance to m.
int32_t approach_over_own_maps(const uint8_t* unit, const uint8_t* m) {
    return approach_cell(unit, m, btl_dist_through, btl_unit::cell(m), true);
}

// Toward m over m's maps: the shortest ways from m to the acting unit, ranked by how near m they are.
int32_t approach_over_maps_of(const uint8_t* unit, uint8_t* m) {
    int32_t pass[BTL_CELL_MAP], dist[BTL_CELL_MAP];
    btl_reach_maps_build(m, pass, dist, true);
    return approach_cell(unit, m, dist, btl_unit::cell(unit), false);
}

bool holds(const BTL_UNIT_LIST& list, int32_t id) {
    const int32_t* end = list.ids + std::clamp(list.count, 0, BTL_UNIT_LIST_MAX);
    return std::find(list.ids, end, id) != end;
}

// The cell this turn from which the unit strikes m, the fewest steps away and no farther than its movement allows
// (its own cell first; among equals one drawn with rnd_get); -1 when none. Its steps go to `steps` (0 for its own
// cell). The lists of the unit's reach are left as they were.
int32_t striking_stand(uint8_t* unit, const uint8_t* m, int32_t* steps = nullptr) {
    btl_strike_reach_lay(unit);
    const int32_t self = btl_unit::cell(unit), allowance = btl_move_allowance(unit), at = btl_unit::cell(m);
    if (btl_strike_covers(self, at)) {
        if (steps) *steps = 0;
        return self;
    }
    int32_t cells[BTL_CELL_MAP], n = 0, best = allowance;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            const int32_t cell = btl_cell(col, row), d = btl_dist_blocked[cell];
            if (cell == self || d < 1 || d > best || !btl_strike_covers(cell, at)) continue;
            if (d < best) {
                best = d;
                n = 0;
            }
            cells[n++] = cell;
        }
    if (steps) *steps = best;
    return n == 0 ? -1 : n == 1 ? cells[0] : cells[btl_draw_index(n)];
}

// Set while the unit walks to strike a foe it must reach that it cannot strike from where it stands.
bool walk_to_strike = false;

} // namespace

int32_t btl_ai_pick_target() {
    uint8_t* actor = chr_get_by_id(btl_actor);
    if (!actor || btl_target_list.count == 0) return -1;
    // Trial runs move nobody: every run asks the cells and aura counts of one scan.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    BtlAuraFreeze auras;
    const int32_t kept = plat::rd_i32(actor, CHR::OFF_AI_TARGET);
    // The remembered target stays while it is in reach and can still be felled. A trial strike at its cell does not
    // ask the reach, so a unit beyond it would rate as well as any, and a blow struck at it would land out of reach.
    if (kept >= 0 && listed(kept) && btl_ai_rate_target(actor, chr_get_by_id(kept)) < 2) return kept;
    btl_list_shuffle(btl_target_list.ids);
    int32_t possible = -1, last = -1;
    for (int32_t i = 0; i < btl_target_list.count; i++) {
        const int32_t id = btl_target_list.ids[i];
        const int32_t rating = btl_ai_rate_target(actor, chr_get_by_id(id));
        if (rating < 1) return id;
        if (rating < 2 && possible < 0) possible = id;
        if (rating < 10000) last = id;
    }
    return possible >= 0 ? possible : last;
}

int32_t btl_find_decoy(const uint8_t* unit) {
    if (!unit) return -1;
    const int32_t x = btl_unit::col(unit), y = btl_unit::row(unit);
    int32_t found[BTL_UNIT_LIST_MAX], n = 0;
    for (int32_t row = y - kDecoyRange; row <= y + kDecoyRange; row++)
        for (int32_t col = x - kDecoyRange; col <= x + kDecoyRange; col++) {
            if (!btl_in_view(col, row) || std::abs(col - x) + std::abs(row - y) > kDecoyRange) continue;
            const int32_t id = btl_cell_foe_of(unit, btl_cell(col, row));
            uint8_t* foe = chr_get_by_id(id);
            if (foe && btl_status_find(foe, kStatusDecoy)) found[n++] = id;
        }
    return n == 0 ? -1 : found[btl_draw_index(n)];
}

int32_t btl_ai_move_target(const uint8_t* unit, int32_t any) {
    if (!unit) return -1;
    const int32_t decoy = btl_find_decoy(unit);
    if (decoy >= 0) return decoy;
    int32_t ids[BTL_CELL_MAP], n = 0;
    auto offer = [&](int32_t id) {
        uint8_t* u = chr_get_by_id(id);
        if (u && (any != 0 || chr_is_656_or_st171(u)) && n < BTL_CELL_MAP) ids[n++] = id;
    };
    if (btl_target_list.count == 0) {
        BtlCellScanFreeze still;
        for (int32_t row = 0; row < kFoeRows; row++)
            for (int32_t col = 0; col < kFoeCols; col++) {
                const int32_t id = btl_cell_foe_of(unit, btl_cell(col, row));
                if (id >= 0) offer(id);
            }
    } else {
        for (int32_t i = 0; i < btl_target_list.count; i++) offer(btl_target_list.ids[i]);
    }
    return nearest_of(ids, n, btl_unit::cell(unit));
}

int32_t btl_ai_no_foe_ahead(const uint8_t* unit) {
    if (!unit) return 1;
    const int32_t x = btl_unit::col(unit);
    for (int32_t row = 0; row < kFoeRows; row++)
        for (int32_t col = 0; col < kFoeCols && col < x; col++)
            if (btl_cell_foe_of(unit, btl_cell(col, row)) >= 0) return 0;
    return 1;
}

int32_t btl_ai_weakest_target() {
    int32_t weakest = -1;
    int64_t least = 0;
    for (int32_t i = 0; i < btl_target_list.count; i++) {
        const int32_t id = btl_target_list.ids[i];
        const int64_t hp = btl_unit::hp(chr_get_by_id(id));
        if (weakest < 0 || hp < least) {
            weakest = id;
            least = hp;
        }
    }
    return weakest;
}

int32_t btl_ai_edge_target(uint8_t* unit) {
    if (!unit) return -1;
    hold(unit, false);
    if (in_mission() || defence_battle()) return -1;
    // While the castle's defence list has room a unit waits at the home edge to go in.
    const bool few_defenders = world_u32(SP::OFF_DEFENCE_COUNT) < SP::DEFENCE_LIST_MAX;
    const int32_t allowance = btl_move_allowance(unit);
    if (few_defenders && btl_unit::col(unit) <= kEdgeCols && allowance > 0) {
        hold(unit, true);
        return -1;
    }
    const int32_t g = btl_ai_advance_left(unit);
    if (g >= 0 && g % BTL_STRIP_COLS <= kEdgeCols && few_defenders && btl_path.steps < allowance) hold(unit, true);
    return g;
}

int32_t btl_ai_target_cell() {
    uint8_t* unit = chr_get_by_id(btl_actor);
    if (!unit) return -1;
    // Nobody moves while the unit chooses: every look-up of the cells and the aura counts asks one scan.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    BtlAuraFreeze auras;
    remember(unit, -1);
    walk_to_strike = false;
    const int32_t e = btl_ai_edge_target(unit);
    const bool harm = harming(unit);

    // A foe that must be reached (the castle, a unit that draws attacks, a decoy).
    int32_t m = btl_ai_move_target(unit, 0);
    if (harm && chr_get_by_id(m)) {
        remember(unit, m);
        hold(unit, false);
        // Where it strikes from this turn, else on toward it.
        const int32_t stand = striking_stand(unit, chr_get_by_id(m));
        walk_to_strike = stand >= 0 && stand != btl_unit::cell(unit);
        if (stand >= 0) return walk_to_strike ? stand : -1;
        return approach_over_own_maps(unit, chr_get_by_id(m));
    }

    // Toward the home edge.
    const bool mission = in_mission();
    const bool near_home = btl_unit::col(unit) <= kNearCols;
    if ((btl_unit::kind(unit) == kKind681 || held(unit)) && e >= 0) return e;
    if (!mission) {
        if (near_home && e >= 0) return e;
        if (held(unit)) return e;
    }
    const bool leftward = mission ? defence_battle() : ((e < 0 && near_home) || btl_ai_no_foe_ahead(unit) != 0);
    if (leftward) {
        const int32_t c = btl_ai_leftmost_cell(unit);
        if (c >= 0) {
            hold(unit, false);
            return c;
        }
    }

    // A target in reach: stay and strike.
    const int32_t weakest = btl_ai_weakest_target();
    if (weakest >= 0) {
        remember(unit, weakest);
        hold(unit, false);
        return -1;
    }
    const int32_t marked = btl_ai_target_by_marks(unit);
    if (marked >= 0) {
        hold(unit, false);
        return marked;
    }

    // Any foe.
    if (!held(unit)) {
        m = btl_ai_move_target(unit, 1);
        uint8_t* foe = chr_get_by_id(m);
        if (harm && foe) {
            remember(unit, m);
            hold(unit, false);
            const int32_t c = approach_over_maps_of(unit, foe);
            if (c >= 0) return c;
        }
    }
    int32_t c = btl_ai_toward_foe(unit);
    if (c < 0) c = btl_ai_destination(unit);
    if (c >= 0) {
        hold(unit, false);
        return c;
    }

    if (mission || e >= 0) return e;
    c = btl_ai_leftmost_cell(unit);
    if (c >= 0) hold(unit, false);
    return c;
}

bool btl_ai_walks_to_strike() {
    return walk_to_strike;
}

int32_t btl_ai_aim_covering(int32_t target) {
    uint8_t* actor = chr_get_by_id(btl_actor);
    const uint8_t* t = chr_get_by_id(target);
    if (!actor || !t) return -1;
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    const int32_t own = btl_unit::cell(t);
    if (btl_targets_from_cell(actor, own) && holds(btl_hit_list, target)) return own;
    int32_t cells[BTL_CELL_MAP], struck = 0;
    const int32_t n = btl_aims_striking(actor, target, cells, &struck);
    return n == 0 ? -1 : cells[btl_draw_index(n)];
}

int32_t btl_ai_stand_to_strike(int32_t* target) {
    *target = -1;
    uint8_t* actor = chr_get_by_id(btl_actor);
    if (!actor) return -1;
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    BtlAuraFreeze auras;
    static BTL_UNIT_LIST near;
    btl_range_units(actor, &near);
    int32_t ids[BTL_UNIT_LIST_MAX], n = 0, best = BTL_CELL_MAP;
    for (int32_t i = 0; i < near.count; i++) {
        const int32_t id = near.ids[i];
        if (holds(btl_target_list, id)) continue;
        int32_t steps = 0;
        if (striking_stand(actor, chr_get_by_id(id), &steps) < 0 || steps > best) continue;
        if (steps < best) {
            best = steps;
            n = 0;
        }
        ids[n++] = id;
    }
    if (n == 0) return -1;
    *target = ids[btl_draw_index(n)];
    return striking_stand(actor, chr_get_by_id(*target));
}
