/*
 * Chooses the cell a self-acting unit walks to, through a set of rules that each return a cell, or
 * -1 when they find none. The rules read the shared maps btl_dist_blocked, btl_dist_through and
 * btl_mark_map, so these must already describe the unit passed in. Several rules pick a goal and
 * trace a path to it with btl_path_next, which stops within the unit's movement allowance; each
 * trace overwrites btl_path, so its steps must be read before the next one. btl_ai_destination
 * chains the approach rules from marked cells to ever wider searches. Ties are often settled with
 * crt_rand, so a call can advance that generator and the same maps can give different cells.
 */
#include "battle/rules/ai/btl_destination.hpp"

#include <algorithm>
#include <cstdlib>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kBucketMax = 128; // cells of one through distance
constexpr int32_t kSquareMax = 31;
// As a limit on distances this drops whatever lies 64 or more away.
constexpr int32_t kNearMax = 63;
constexpr int32_t kFarMax = 127;

// One of n from the runtime library's generator (n above 0).
int32_t random_start(int32_t n) {
    // An n of 0 would divide by zero, so callers make sure their list holds something first.
    return crt_rand() % n;
}

// Cells are numbered row by row, BTL_STRIP_COLS to a row: the remainder is the column and the
// quotient the row.
int32_t cell_col(int32_t cell) {
    return cell % BTL_STRIP_COLS;
}
int32_t cell_row(int32_t cell) {
    return cell / BTL_STRIP_COLS;
}
bool valid(int32_t cell) {
    return cell >= 0 && cell < BTL_CELL_MAP;
}
// Counts columns plus rows and ignores whatever stands between: cells 3 columns and 2 rows apart
// are at 5, however long the walk is.
int32_t distance(int32_t a, int32_t b) {
    return std::abs(cell_col(a) - cell_col(b)) + std::abs(cell_row(a) - cell_row(b));
}
// The range test comes first so that a bad cell number never indexes the map. The movement
// allowance is not asked, so a reachable cell may be more than one turn away.
bool reachable(int32_t cell) {
    return valid(cell) && btl_dist_blocked[cell] >= 1;
}

// Where the unit's path to the cell over the map stops within n steps; -1 for no cell.
int32_t path_to(const uint8_t* unit, int32_t cell, const int32_t* map, int32_t n) {
    // A failed earlier search can be passed straight in, as its -1 comes out again as -1.
    if (cell < 0) return -1;
    return btl_path_next(btl_unit::col(unit), btl_unit::row(unit), cell_col(cell), cell_row(cell), n, map);
}
// The stop of a path over the through map, then walked to over the blocked one.
int32_t through_then_blocked(const uint8_t* unit, int32_t cell, int32_t n) {
    // The first trace may lead through units; the second turns its stop into a cell on a way that
    // goes round them. Both are cut to n steps.
    const int32_t stop = path_to(unit, cell, btl_dist_through, n);
    return stop < 0 ? -1 : path_to(unit, stop, btl_dist_blocked, n);
}

// A unit on the cell that the unit may act against.
bool holds_target(const uint8_t* unit, int32_t cell) {
    const uint8_t* other = chr_get_by_id(unit_at_cell_any(cell));
    return other && btl_can_target(unit, other);
}

// The four cells at r from t, right, below, left and above, from a random one of the four round.
struct Ring {
    int32_t cells[4]; // -1 outside the view
};
// With r 0 all four entries are t itself. The random start matters because Nearest keeps the first
// of equals: a start of 3 gives above, right, below, left.
Ring ring_at(int32_t t, int32_t r) {
    constexpr int32_t dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Ring ring{};
    const int32_t first = crt_rand() & 3;
    for (int32_t i = 0; i < 4; i++) {
        const auto& d = dirs[(first + i) & 3];
        const int32_t x = cell_col(t) + r * d[0], y = cell_row(t) + r * d[1];
        ring.cells[i] = btl_in_view(x, y) ? btl_cell(x, y) : -1;
    }
    return ring;
}

// The ring cells the unit gets to, by the fewest steps (the first on ties).
struct Nearest {
    int32_t cell = -1, steps = 0;
    // The first offer is taken whatever its steps; later ones must be strictly better. Offers of
    // 4, 3 and 3 steps keep the second.
    void offer(int32_t c, int32_t s) {
        if (cell < 0 || s < steps) {
            cell = c;
            steps = s;
        }
    }
};

} // namespace

// Tries the distances from t from the unit's full reach down to 1 and settles on the first that
// has a reachable cell. With a reach of 3, a cell at distance 2 counts only when none at distance
// 3 can be reached, even if it is fewer steps away.
int32_t btl_ai_approach_at_reach(const uint8_t* unit, int32_t t) {
    if (!unit || !valid(t)) return -1;
    const int32_t allowance = btl_move_allowance(unit);
    for (int32_t r = btl_unit_reach(unit); r >= 1; r--) {
        int32_t found = -1;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row);
                if (!reachable(cell) || distance(cell, t) != r) continue;
                // The strict comparison keeps the first of equals in row order, so this search
                // draws nothing at random.
                if (found < 0 || btl_dist_blocked[cell] < btl_dist_blocked[found]) found = cell;
            }
        if (found < 0) continue;
        // Called only to fill btl_path. The limit is the whole distance to the cell; the cut to
        // the allowance follows below.
        path_to(unit, found, btl_dist_blocked, btl_dist_blocked[found]);
        if (btl_path.steps == 0) return found;
        // No step allowed is no cell, as every rule's path cut to the allowance gives.
        const int32_t k = std::min(allowance, btl_path.steps);
        // The cell after k steps. With an allowance of 4, a path of 6 steps gives cells[3], while
        // a path of 2 gives cells[1], its end.
        return k >= 1 ? btl_path.cells[k - 1] : -1;
    }
    return -1;
}

// Unlike btl_ai_approach_at_reach this does not stop at the first distance that works: it compares
// the four straight-line cells of every distance from the reach down to 0, and the fewest steps
// win.
int32_t btl_ai_ring_near(const uint8_t* unit, int32_t t) {
    if (!unit || !valid(t)) return -1;
    const int32_t allowance = btl_move_allowance(unit), self = btl_unit::cell(unit);
    Nearest best;
    for (int32_t r = btl_unit_reach(unit); r >= 0; r--) {
        const Ring ring = ring_at(t, r);
        for (int32_t cell : ring.cells) {
            if (!reachable(cell)) continue;
            // The way through units gives an intermediate stop; without a usable one the ring cell
            // itself becomes the goal of the second trace.
            int32_t stop = path_to(unit, cell, btl_dist_through, allowance);
            if (stop <= 0) stop = cell;
            const int32_t c = path_to(unit, stop, btl_dist_blocked, allowance);
            // Staying on its own cell is no answer. btl_path still holds the trace over the
            // blocked map here, so its steps belong to c.
            if (c >= 0 && c != self) best.offer(c, btl_path.steps);
        }
    }
    return best.cell;
}

// The narrow form of btl_ai_ring_near: only the four cells at exactly the unit's reach, each
// traced once over the blocked map.
int32_t btl_ai_ring_exact(const uint8_t* unit, int32_t t) {
    if (!unit || !valid(t)) return -1;
    const int32_t allowance = btl_move_allowance(unit), self = btl_unit::cell(unit);
    Nearest best;
    const Ring ring = ring_at(t, btl_unit_reach(unit));
    for (int32_t cell : ring.cells) {
        if (!reachable(cell)) continue;
        const int32_t c = path_to(unit, cell, btl_dist_blocked, allowance);
        if (c >= 0 && c != self) best.offer(c, btl_path.steps);
    }
    return best.cell;
}

// Finds the cells from which the unit strikes t, keeps those the fewest steps away and draws one.
// The steps are not compared with the movement allowance.
int32_t btl_ai_open_cell_near(const uint8_t* unit, int32_t t) {
    if (!unit || !valid(t)) return -1;
    // The cells from which a blow lands on t, not every cell within the reach of it: a blow laid beyond its aim (a
    // sweep) misses the cells beside the unit.
    btl_strike_reach_lay(unit);
    bool strikes[BTL_CELL_MAP] = {};
    // One above the limit stands for nothing found, so a striking cell 64 or more steps away is
    // passed over.
    int32_t soonest = kNearMax + 1;
    for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++) {
        // btl_strike_covers relies on the reach laid above for this unit, so that call must come
        // first.
        strikes[cell] = btl_cell_in_view(cell) && reachable(cell) && btl_strike_covers(cell, t);
        if (strikes[cell]) soonest = std::min(soonest, btl_dist_blocked[cell]);
    }
    if (soonest > kNearMax) return -1;
    int32_t cells[BTL_CELL_MAP], n = 0;
    for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++)
        if (strikes[cell] && btl_dist_blocked[cell] == soonest) cells[n++] = cell;
    // Visited from a random start, the last one visited is kept: the one before the start.
    const int32_t start = random_start(n);
    // Adding n - 1 steps back by one without going negative: with n 4, a start of 0 gives index 3
    // and a start of 2 gives index 1.
    return cells[(start + n - 1) % n];
}

// Looks at the units on cells marked 2, finds for each a cell to strike it from, and returns the
// one the fewest steps away. The unit's remembered target is written only on success and stays as
// it was when -1 is returned.
int32_t btl_ai_target_by_marks(uint8_t* unit) {
    if (!unit) return -1;
    const int32_t self = btl_unit::cell(unit);
    // far is the grid distance from the unit to the marked cell. near is not a distance but the
    // cell to strike from, -1 until one is found.
    struct Marked {
        int32_t id, cell, far, near;
    };
    Marked found[BTL_CELL_MAP];
    int32_t n_found = 0;
    for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++) {
        if (btl_mark_map[cell] != 2) continue;
        const int32_t id = unit_at_cell_any(cell);
        if (id >= 0) found[n_found++] = {id, cell, distance(cell, self), -1};
    }
    // The units on marked cells, nearest first, in a random order within one distance.
    Marked marked[BTL_CELL_MAP];
    int32_t n = 0;
    for (int32_t d = 0; d <= kNearMax; d++) {
        int32_t group[BTL_CELL_MAP], g = 0;
        for (int32_t i = 0; i < n_found; i++)
            if (found[i].far == d) group[g++] = i;
        if (g == 0) continue;
        const int32_t start = random_start(g);
        for (int32_t i = 0; i < g; i++) {
            // A copy, so near is filled in on the ordered list and not in found.
            Marked m = found[group[(start + i) % g]];
            m.near = btl_ai_open_cell_near(unit, m.cell);
            marked[n++] = m;
        }
    }
    // The one whose open cell the unit reaches soonest, from a random start among equals.
    for (int32_t d = 0; d <= kFarMax; d++) {
        int32_t group[BTL_CELL_MAP], g = 0;
        // The -1 test must come before the map look-up, since near serves as its index.
        for (int32_t i = 0; i < n; i++)
            if (marked[i].near >= 0 && btl_dist_blocked[marked[i].near] == d) group[g++] = i;
        if (g == 0) continue;
        const Marked& chosen = marked[group[random_start(g)]];
        plat::wr_i32(unit, CHR::OFF_AI_TARGET, chosen.id);
        return chosen.near;
    }
    return -1;
}

// Measures by grid distance, not by steps, and t itself can be the answer when it is reachable.
// out_dist gets -1 when no cell is found.
int32_t btl_nearest_reachable(int32_t t, int32_t* out_dist) {
    int32_t best = -1, best_dist = -1;
    if (valid(t))
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row);
                if (!reachable(cell)) continue;
                // Equals are settled by a coin flip at each new one, which favours later cells: of
                // three at the same distance the last is kept half the time, the other two a
                // quarter each.
                const int32_t d = distance(cell, t);
                if (best < 0 || d < best_dist) {
                    best = cell;
                    best_dist = d;
                } else if (d == best_dist && (crt_rand() & 1)) {
                    best = cell;
                }
            }
    if (out_dist) *out_dist = best_dist;
    return best;
}

// Pairs every foe that can be got to through units with the reachable cell nearest to it, and
// returns the cell that leaves the smallest gap. The gap is a grid distance, and the cell is not
// cut to the allowance.
int32_t btl_ai_toward_foe(const uint8_t* unit) {
    if (!unit) return -1;
    int32_t best = -1, best_dist = -1;
    BtlCellScanFreeze still;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            const int32_t cell = btl_cell(col, row);
            const uint8_t* other = chr_get_by_id(unit_at_cell_any(cell));
            if (!other || !btl_is_foe(btl_unit::side(unit), btl_unit::side(other))) continue;
            // A foe with no way to it even through units is left out before the costlier search.
            if (btl_dist_through[cell] < 1) continue;
            int32_t d = -1;
            const int32_t near = btl_nearest_reachable(cell, &d);
            if (near < 0) continue;
            if (best < 0 || d < best_dist) {
                best = near;
                best_dist = d;
            } else if (d == best_dist && (crt_rand() & 1)) {
                best = near;
            }
        }
    return best;
}

// Scans from column 2 up to the unit's own column and returns a cell from the first column that
// has one. Columns 0 and 1 are never chosen, and a unit already there gets -1.
int32_t btl_ai_leftmost_cell(const uint8_t* unit) {
    if (!unit) return -1;
    const int32_t x = btl_unit::col(unit), y = btl_unit::row(unit);
    if (x <= 1) return -1;
    const int32_t allowance = btl_move_allowance(unit);
    auto qualifies = [&](int32_t cell) {
        // The cell must be within this turn's movement and also be open in btl_unit_pass_map.
        return btl_dist_blocked[cell] >= 1 && btl_dist_blocked[cell] <= allowance && btl_unit_pass_map[cell] != 0;
    };
    for (int32_t col = 2; col <= x && col < BTL_VIEW_COLS; col++) {
        // The unit's own row is preferred; only when it fails is a cell of the column drawn.
        if (btl_in_view(col, y) && qualifies(btl_cell(col, y))) return btl_cell(col, y);
        int32_t cells[BTL_VIEW_ROWS], n = 0;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            if (qualifies(btl_cell(col, row))) cells[n++] = btl_cell(col, row);
        if (n > 0) return cells[random_start(n)];
    }
    return -1;
}

// Picks a goal as far left as the maps allow and returns where this turn's walk toward it ends.
int32_t btl_ai_advance_left(const uint8_t* unit) {
    if (!unit) return -1;
    // The cell of the first column from `first` on that holds a positive distance of the map, the smallest (the
    // upper one on ties).
    auto smallest = [](const int32_t* map, int32_t first, int32_t last) {
        for (int32_t col = first; col <= last; col++) {
            int32_t best = -1;
            for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
                const int32_t cell = btl_cell(col, row);
                // Steps count only within one column: a cell 20 steps away in column 2 beats one a
                // single step away in column 3.
                if (map[cell] > 0 && (best < 0 || map[cell] < map[best])) best = cell;
            }
            if (best >= 0) return best;
        }
        return -1;
    };
    // Column 2 by a free way comes first, then the leftmost column that can be got to through
    // units, and last the free ways from column 6 on.
    int32_t target = smallest(btl_dist_blocked, 2, 2);
    if (target < 0) target = smallest(btl_dist_through, 2, BTL_VIEW_COLS - 1);
    if (target < 0) target = smallest(btl_dist_blocked, 6, BTL_VIEW_COLS - 1);
    if (target < 0) return -1;
    return through_then_blocked(unit, target, btl_move_allowance(unit));
}

// Runs its rules in a fixed order and returns the first cell found: cells marked 1, cells marked
// 2, targets by through distance, then targets in growing squares.
int32_t btl_ai_destination(uint8_t* unit) {
    if (!unit) return -1;
    const int32_t allowance = btl_move_allowance(unit);
    // Every path is cut to no step: no rule finds a cell.
    if (allowance == 0) return -1;

    int32_t first[BTL_CELL_MAP], second[BTL_CELL_MAP], n1 = 0, n2 = 0;
    for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++) {
        if (btl_mark_map[cell] == 1) first[n1++] = cell;
        if (btl_mark_map[cell] == 2) second[n2++] = cell;
    }
    // A cell marked 1 decides alone: the lowest-numbered one is the goal, and if no path leads
    // there the result is -1 without trying the later rules.
    if (n1 > 0) {
        const int32_t c = path_to(unit, first[0], btl_dist_through, allowance);
        return c < 0 ? -1 : path_to(unit, c, btl_dist_blocked, allowance);
    }
    for (int32_t i = 0; i < n2; i++) {
        const int32_t b = second[i];
        const int32_t at = btl_ai_approach_at_reach(unit, b);
        if (at >= 0) {
            const int32_t c = path_to(unit, at, btl_dist_blocked, allowance);
            // The marked cell itself is refused as a destination, here and in the ring search
            // below.
            if (c >= 0 && c != b) return c;
        }
        const int32_t c = btl_ai_ring_near(unit, b);
        if (c >= 1 && c != b) return c;
    }

    // The units it may target by their through distance, the nearest first.
    struct Bucket {
        int32_t count;
        int32_t cells[kBucketMax];
    };
    // Static storage keeps this large table off the stack but shares it between calls, so the
    // counts are cleared each time. Old cells may stay, as nothing past count is read.
    static Bucket buckets[BTL_CELL_MAP];
    for (Bucket& b : buckets) b.count = 0;
    {
        BtlCellScanFreeze still;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row), d = btl_dist_through[cell];
                if (d < 1 || !holds_target(unit, cell)) continue;
                // d is the index, so through distances must stay below BTL_CELL_MAP. Targets
                // beyond kBucketMax at one distance are dropped.
                if (buckets[d].count < kBucketMax) buckets[d].cells[buckets[d].count++] = cell;
            }
    }
    for (int32_t d = 1; d < BTL_CELL_MAP; d++) {
        const Bucket& b = buckets[d];
        if (b.count == 0) continue;
        const int32_t start = random_start(b.count);
        // Each target is tried from the strictest rule to the loosest before the next one gets its
        // turn: the exact ring, a cell within reach, the way through units, then the direct free
        // way.
        for (int32_t i = 0; i < b.count; i++) {
            const int32_t e = b.cells[(start + i) % b.count];
            int32_t c = btl_ai_ring_exact(unit, e);
            if (c >= 0 && c != e) return c;
            c = btl_ai_approach_at_reach(unit, e);
            if (c >= 0) {
                c = path_to(unit, c, btl_dist_blocked, allowance);
                if (c >= 0 && c != e) return c;
            }
            const int32_t stop = path_to(unit, e, btl_dist_through, allowance);
            if (stop >= 0) {
                c = path_to(unit, stop, btl_dist_blocked, allowance);
                if (c >= 0 && c != e) return c;
                // Once a way through units exists, its failure ends the tries for this target; the
                // direct trace below is only for targets without such a way.
                continue;
            }
            c = path_to(unit, e, btl_dist_blocked, allowance);
            if (c >= 0 && c != e) return c;
        }
    }

    // Squares around the unit, wider and wider. A candidate's answer depends on the maps alone, so each is walked
    // once however many squares hold it.
    int32_t answer[BTL_CELL_MAP];
    bool known[BTL_CELL_MAP] = {};
    // Worked out once under a single scan of the cells, so the squares below need no further unit
    // look-ups.
    bool target_on[BTL_CELL_MAP];
    {
        BtlCellScanFreeze still;
        for (int32_t cell = 0; cell < BTL_CELL_MAP; cell++)
            target_on[cell] = btl_cell_in_view(cell) && holds_target(unit, cell);
    }
    const int32_t x = btl_unit::col(unit), y = btl_unit::row(unit);
    for (int32_t k = 1; k <= kSquareMax; k++) {
        int32_t cands[BTL_CELL_MAP], n = 0;
        // The square is clipped to the view: with k 2, a unit in column 1 searches columns 0 to 3.
        for (int32_t row = std::max(y - k, 0); row <= std::min(y + k, BTL_VIEW_ROWS - 1); row++)
            for (int32_t col = std::max(x - k, 0); col <= std::min(x + k, BTL_VIEW_COLS - 1); col++)
                if (target_on[btl_cell(col, row)]) cands[n++] = btl_cell(col, row);
        if (n == 0) continue;
        const int32_t start = random_start(n);
        for (int32_t i = 0; i < n; i++) {
            const int32_t e = cands[(start + i) % n];
            // answer is uninitialised until known is set, so this test must guard every read of
            // it.
            if (!known[e]) {
                answer[e] = through_then_blocked(unit, e, allowance);
                known[e] = true;
            }
            // A walk that would end on the target's own cell is refused, and the next candidate is
            // tried.
            if (answer[e] >= 0 && answer[e] != e) return answer[e];
        }
    }
    return -1;
}
