/*
 * Decides which units stand on the battle grid, which sides oppose each other and whom an actor
 * may aim at, and keeps a shared list of distinct target cells. Targeting rejects null and fallen
 * units first, answers for side 2 directly, and sends other sides through a table. Nothing here
 * empties the cell list, so a rule must reset its count before filling it.
 */
#include "battle/rules/btl_grid.hpp"

#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/deploy.hpp"

BTL_TARGET_CELLS btl_target_cells;

namespace {

// Target sides allowed by the actor's side and action class; 0 ends a row.
struct TargetRule {
    uint32_t actor_sides[2];
    uint32_t classes[8];
    uint32_t targets[4];
};
// Side 1 with class 3 may aim only at side 1. A pair without a row, such as side 12 with class 1,
// may aim at nothing.
constexpr TargetRule kTargetRules[] = {
    {{1, 0}, {1, 2, 4, 5, 6, 7, 8, 0}, {2, 0, 0, 0}},
    {{1, 0}, {3, 15, 0}, {1, 0, 0, 0}},
    {{1, 12}, {11, 0}, {5, 0, 0, 0}},
    {{1, 12}, {12, 0}, {4, 6, 7, 0}},
    {{1, 12}, {13, 0}, {3, 0, 0, 0}},
};

template <size_t N> bool listed(const uint32_t (&values)[N], uint32_t v) {
    for (uint32_t x : values) {
        if (x == 0) return false;
        if (x == v) return true;
    }
    return false;
}

} // namespace

uint32_t chr_side(const uint8_t* unit) {
    return btl_unit::side(unit);
}

bool btl_unit_present(const uint8_t* unit) {
    return btl_unit::in_use(unit) && chr_at_place(unit) && !btl_unit::away(unit);
}

// Not symmetric: side 1 counts side 5 as a foe, yet side 5 has no foes here.
bool btl_is_foe(uint32_t a, uint32_t b) {
    return (a == BTL_SIDE_PARTY && b != BTL_SIDE_PARTY) || (a == BTL_SIDE_ENEMY && b == BTL_SIDE_PARTY);
}

bool btl_can_target(const uint8_t* actor, const uint8_t* target) {
    if (!actor || !target || btl_unit::state(target) == BTL_STATE_FALLEN) return false;
    const uint32_t side = btl_unit::side(actor), target_side = btl_unit::side(target);
    if (side == BTL_SIDE_ENEMY) return target_side == BTL_SIDE_PARTY || target_side == BTL_SIDE_ACTING;
    const uint32_t cls = btl_unit::action_class(actor);
    for (const TargetRule& r : kTargetRules)
        if (listed(r.actor_sides, side) && listed(r.classes, cls)) return listed(r.targets, target_side);
    return false;
}

int32_t btl_target_cell_index(int32_t cell) {
    const BTL_TARGET_CELLS& t = btl_target_cells;
    for (int32_t i = 0; i < t.count; i++)
        if (t.cells[i] == cell) return i;
    return -1;
}

int32_t btl_target_cell_add(int32_t cell) {
    BTL_TARGET_CELLS& t = btl_target_cells;
    if (const int32_t i = btl_target_cell_index(cell); i >= 0) return i;
    // Tested after the search, so a full list still yields the index of a cell it holds.
    if (t.count >= BTL_CELL_MAP) return -1;
    t.cells[t.count] = cell;
    return t.count++;
}
