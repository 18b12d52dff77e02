#include "battle/rules/btl_area.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "battle/rules/btl_action.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_reach.hpp"
#include "battle/rules/btl_shapes.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/skill.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/common/random.hpp"

BTL_UNIT_LIST btl_target_list;
BTL_UNIT_LIST btl_hit_list;

namespace {

constexpr int32_t kActionEitherCell = 413; // strikes one unit at random among its cells, itself included
constexpr int32_t kActionOneFoe = 480;     // strikes one foe at random among its cells
constexpr int32_t kFieldRows = 8;          // the whole-field classes also take row 7
constexpr int32_t kAimOnlyInRealRun[] = {14, 16, 45, 47};
enum Dir : int32_t { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };

// Which cells btl_target_cells holds, so that a build lists each cell once without searching the list.
bool listed[BTL_CELL_MAP];

void cells_clear() {
    btl_target_cells.count = 0;
    std::memset(listed, 0, sizeof listed);
}
void cells_sync() {
    std::memset(listed, 0, sizeof listed);
    for (int32_t i = 0; i < btl_target_cells.count; i++)
        if (static_cast<uint32_t>(btl_target_cells.cells[i]) < BTL_CELL_MAP) listed[btl_target_cells.cells[i]] = true;
}
// Lists the cell unless it lies outside columns 0-15 and the given rows, or is listed already.
void put(int32_t col, int32_t row, int32_t rows = BTL_VIEW_ROWS) {
    if (static_cast<uint32_t>(col) >= BTL_VIEW_COLS || static_cast<uint32_t>(row) >= static_cast<uint32_t>(rows))
        return;
    const int32_t cell = btl_cell(col, row);
    if (listed[cell] || btl_target_cells.count >= BTL_CELL_MAP) return;
    listed[cell] = true;
    btl_target_cells.cells[btl_target_cells.count++] = cell;
}

struct Offset {
    int32_t dx, dy;
};
Offset offset(int32_t i) {
    return {btl_shape_ofs.dx[i], btl_shape_ofs.dy[i]};
}
// The offset laid toward a direction: dx runs along it, dy across.
Offset turned(Dir dir, Offset o) {
    switch (dir) {
    case kDown:
        return {o.dy, o.dx};
    case kLeft:
        return {-o.dx, o.dy};
    case kUp:
        return {o.dy, -o.dx};
    case kRight:
        break;
    }
    return o;
}
Dir direction(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t ax = x1 > x0 ? x1 - x0 : x0 - x1, ay = y1 > y0 ? y1 - y0 : y0 - y1;
    if (ax > ay) return x1 < x0 ? kLeft : kRight;
    return y1 < y0 ? kUp : kDown;
}

// Where the cells of a build go: (col, row, the rows it may take). The rules' own builds list them with put.
struct Listing {
    void operator()(int32_t col, int32_t row, int32_t rows) const { put(col, row, rows); }
};

template <typename Out = Listing> void put_offsets(int32_t x, int32_t y, Out out = {}) {
    for (int32_t i = 0; i < btl_shape_ofs.count; i++) out(x + offset(i).dx, y + offset(i).dy, BTL_VIEW_ROWS);
}
template <typename Out = Listing> void put_turned(int32_t x, int32_t y, Dir dir, Out out = {}) {
    for (int32_t i = 0; i < btl_shape_ofs.count; i++) {
        const Offset t = turned(dir, offset(i));
        out(x + t.dx, y + t.dy, BTL_VIEW_ROWS);
    }
}
template <typename Out = Listing> void put_field(Out out = {}) {
    for (int32_t row = 0; row < kFieldRows; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) out(col, row, kFieldRows);
}

// The sweep of class 9: the offsets turned each way and moved s cells along it, for s = -r..r.
template <typename Out> void put_sweep(int32_t x, int32_t y, int32_t r, const Offset* offs, int32_t n, Out out) {
    for (Dir dir : {kRight, kDown, kLeft, kUp})
        for (int32_t s = -r; s <= r; s++)
            for (int32_t i = 0; i < n; i++) {
                const Offset t = turned(dir, {offs[i].dx + s, offs[i].dy});
                out(x + t.dx, y + t.dy, BTL_VIEW_ROWS);
            }
}

// Every cell within r of (x, y), dy outer and dx inner, each from -r.
template <typename F> void each_within(int32_t x, int32_t y, int32_t r, F f) {
    for (int32_t dy = -r; dy <= r; dy++)
        for (int32_t dx = -r; dx <= r; dx++)
            if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= r) f(x + dx, y + dy);
}

bool shape_hits_aim_in_real_run(int32_t shape) {
    for (int32_t s : kAimOnlyInRealRun)
        if (s == shape) return true;
    return false;
}

// Keeps the listed cells that pass, then one of them drawn with rnd_get (none when none passed).
template <typename F> void keep_one(F pass) {
    BtlCellScanFreeze still;
    int32_t kept[BTL_CELL_MAP], n = 0;
    for (int32_t i = 0; i < btl_target_cells.count; i++)
        if (pass(btl_target_cells.cells[i])) kept[n++] = btl_target_cells.cells[i];
    cells_clear();
    if (n == 0) return;
    const int32_t cell = kept[(rnd_get() & 0xffff) % n];
    put(cell % BTL_STRIP_COLS, cell / BTL_STRIP_COLS);
}

template <typename Out = Listing> void place(int32_t x, int32_t y, int32_t ax, int32_t ay, Out out = {}) {
    if (x == ax && y == ay) return;
    put_turned(ax, ay, direction(x, y, ax, ay), out);
}

void spread() {
    bool grid[16][32] = {};
    for (int32_t i = 0; i < btl_target_cells.count; i++) {
        const int32_t cell = btl_target_cells.cells[i];
        const int32_t row = cell / BTL_STRIP_COLS, col = cell % BTL_STRIP_COLS;
        if (cell >= 0 && row < 16) grid[row][col] = true;
    }
    for (int32_t row = 0; row < 16; row++)
        for (int32_t col = 0; col < 32; col++) {
            if (!grid[row][col]) continue;
            put(col + 1, row);
            put(col, row + 1);
            put(col - 1, row);
            put(col, row - 1);
        }
}

int32_t unit_of_side(const uint8_t* unit, int32_t side, int32_t cell) {
    switch (side) {
    case kShapeSideFoes:
        return btl_cell_foe_of(unit, cell);
    case kShapeSideOwn:
        return btl_cell_ally_of(unit, cell);
    case kShapeSideEither:
        return btl_cell_any_of(unit, cell);
    default:
        return -1;
    }
}

// The unit's active action, or action 0 when it may not use it now.
int32_t usable_action(const uint8_t* unit) {
    const int32_t action = chr_active_skill(unit);
    return btl_skill_usable(unit, action) ? action : 0;
}

// Appends the unit of the side standing on each listed cell.
void collect(BTL_UNIT_LIST* list, const uint8_t* unit, int32_t side) {
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    for (int32_t i = 0; i < btl_target_cells.count && list->count < BTL_UNIT_LIST_MAX; i++) {
        const int32_t id = unit_of_side(unit, side, btl_target_cells.cells[i]);
        if (id >= 0) list->ids[list->count++] = id;
    }
}

bool whole_field(int32_t shape_class) {
    return shape_class == kShapeField1 || shape_class == kShapeField2 || shape_class == kShapeField3;
}

// A unit's action as its cells are laid: its shape and class, and its reach where the class lays by it (0 for the
// others, which never ask it and so never count the auras that change it). The range of a sweep asks the reach,
// its area alone does not.
struct Laid {
    const uint8_t* unit;
    int32_t skill, shape, shape_class, reach;
};
Laid laid_of(const uint8_t* unit, int32_t skill, bool area_alone = false) {
    const int32_t shape = skl_area_kind(unit, skill), shape_class = btl_shape_class(shape);
    const bool by_reach =
        shape_class == kShapeAround || shape_class == kShapeDiffs || (shape_class == kShapeSweep && !area_alone);
    return {unit, skill, shape, shape_class, by_reach ? btl_skill_reach(unit, skill) : 0};
}

// The range rules of both builds but the whole field's, laid around the unit's cell, each cell given to `out`; `at`
// gives the cells the action may be aimed at instead of those it reaches.
template <typename Out> void lay_range(const Laid& a, bool at, Out out) {
    btl_shape_build(a.shape);
    const int32_t x = btl_unit::col(a.unit), y = btl_unit::row(a.unit);
    switch (a.shape_class) {
    case kShapeSelf:
        out(x, y, BTL_VIEW_ROWS);
        break;
    case kShapeFromUnit:
        put_offsets(x, y, out);
        break;
    case kShapeTurned:
        for (Dir dir : {kRight, kDown, kLeft, kUp}) put_turned(x, y, dir, out);
        break;
    case kShapeSweep: {
        // The three offsets of shape 2, and for the reach the two beside them as well.
        static constexpr Offset kSweep[5] = {{1, -1}, {1, 0}, {1, 1}, {1, -2}, {1, 2}};
        put_sweep(x, y, a.reach, kSweep, at ? 3 : 5, out);
        break;
    }
    case kShapeAround:
        each_within(x, y, a.reach, [&](int32_t cx, int32_t cy) {
            if (at)
                out(cx, cy, BTL_VIEW_ROWS);
            else
                put_offsets(cx, cy, out);
        });
        break;
    case kShapeDiffs: {
        if (at) {
            each_within(x, y, a.reach, [&](int32_t cx, int32_t cy) {
                for (int32_t i = 0; i < btl_shape_ofs.count; i++)
                    out(cx - offset(i).dx, cy - offset(i).dy, BTL_VIEW_ROWS);
            });
            break;
        }
        // The differences of the offsets, in the order the pairs first reach them: laid around one cell they list
        // the same cells in the same order as all the pairs would.
        const BTL_SHAPE_PAIRS diffs = btl_shape_differences(a.shape);
        each_within(x, y, a.reach, [&](int32_t cx, int32_t cy) {
            for (int32_t k = 0; k < diffs.count; k++) out(cx + diffs.xy[k][0], cy + diffs.xy[k][1], BTL_VIEW_ROWS);
        });
        break;
    }
    default:
        break;
    }
}

void range_build(const Laid& a, bool at) {
    cells_clear();
    if (whole_field(a.shape_class))
        put_field();
    else
        lay_range(a, at, Listing{});
}
void range_build(const uint8_t* unit, int32_t skill, bool at) {
    if (unit)
        range_build(laid_of(unit, skill), at);
    else
        cells_clear();
}

// The cells the action, its shape's offsets built, covers aimed at (ax, ay) from (x, y), each given to `out`;
// `aim_in_view` says whether the aim lies in the view (the areas laid around the aim ask it).
template <typename Out>
void lay_area(const Laid& a, int32_t x, int32_t y, int32_t ax, int32_t ay, bool aim_in_view, Out out) {
    switch (a.shape_class) {
    case kShapeSelf:
        out(x, y, BTL_VIEW_ROWS);
        break;
    case kShapeField1:
    case kShapeField2:
    case kShapeField3:
        put_field(out);
        break;
    case kShapeFromUnit:
        put_offsets(x, y, out);
        break;
    case kShapeTurned:
        put_turned(x, y, direction(x, y, ax, ay), out);
        break;
    case kShapeAtAim:
    case kShapeSweep:
        place(x, y, ax, ay, out);
        break;
    case kShapeDiffs:
    case kShapeAround:
        if (aim_in_view && a.reach >= 0) put_offsets(ax, ay, out);
        break;
    default:
        break;
    }
}

// Whether the area of an action of the unit spreads to the neighbours of its cells: a party unit's boost, or a
// special move, unless the action can never be boosted. The unit's own cell and no area never spread.
bool area_spreads(const uint8_t* unit, int32_t skill, int32_t shape_class) {
    if (shape_class == kShapeNone || shape_class == kShapeSelf) return false;
    const bool boosted = btl_unit::side(unit) != BTL_SIDE_ENEMY && btl_unit::boost_mark(unit);
    return (boosted || btl_is_special_move(skill)) && !skl_is_unlearnable(skill);
}

// What a unit's action strikes from any cell it could stand on: each aim it may take and the cells that aim covers,
// both as moves from the stand (as far as a move can lead from a cell of the view to another: bit dx + 15 of row
// dy + 6), and from them the cells struck from each stand of the view. The moves depend on nothing but the shape,
// the reach and whether the area widens, so a lay serves every unit and every turn until one of those changes.
struct StrikeReach {
    static constexpr int32_t kCols = BTL_VIEW_COLS - 1, kRows = BTL_VIEW_ROWS - 1;
    static constexpr int32_t kHigh = 2 * kRows + 1, kMoves = (2 * kCols + 1) * kHigh;
    static constexpr int32_t kStands = BTL_VIEW_COLS * BTL_VIEW_ROWS;
    // What the lay was made for.
    bool laid = false;
    int32_t shape = 0;
    int32_t reach = 0;
    bool aim_only = false; // the aim cell alone is struck
    bool spreads = false;  // each covered cell adds its neighbours in the view
    bool field = false;    // the whole field, from anywhere
    int32_t aims = 0;
    int8_t aim_dx[kMoves], aim_dy[kMoves];
    uint32_t area[kMoves][kHigh];
    // The cells (bit col of rows 0..7) some aim covers from each stand of the view, row by row.
    uint32_t covered[kStands][kFieldRows];
};
StrikeReach strike_reach;
constexpr uint32_t kViewRow = (1u << BTL_VIEW_COLS) - 1;

bool within_moves(int32_t dx, int32_t dy) {
    return dx >= -StrikeReach::kCols && dx <= StrikeReach::kCols && dy >= -StrikeReach::kRows &&
           dy <= StrikeReach::kRows;
}

// Ors the moves, made from the stand, into the rows of the view (bit col of each row).
void add_moved(const uint32_t* moves, int32_t sx, int32_t sy, uint32_t* rows) {
    for (int32_t dy = -StrikeReach::kRows; dy <= StrikeReach::kRows; dy++) {
        const int32_t row = sy + dy;
        if (row < 0 || row >= BTL_VIEW_ROWS) continue;
        const uint64_t moved = static_cast<uint64_t>(moves[dy + StrikeReach::kRows]) << sx;
        rows[row] |= static_cast<uint32_t>(moved >> StrikeReach::kCols) & kViewRow;
    }
}

// Every cell of the view rows adds its neighbours to the right, below, to the left and above.
void spread_rows(uint32_t* rows) {
    uint32_t out[BTL_VIEW_ROWS];
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
        uint32_t v = rows[row] | rows[row] << 1 | rows[row] >> 1;
        if (row > 0) v |= rows[row - 1];
        if (row + 1 < BTL_VIEW_ROWS) v |= rows[row + 1];
        out[row] = v & kViewRow;
    }
    std::memcpy(rows, out, sizeof out);
}

// The cells struck from every stand of the view, from the laid aims: the aims of one row of moves first gathered for
// each column a stand may take (those that stay in the view from there), then the rows that stay in the view from
// each stand's row, so that no aim is laid again for every stand.
void strike_reach_stands(StrikeReach& r) {
    static uint32_t by_row[StrikeReach::kHigh][BTL_VIEW_COLS][StrikeReach::kHigh];
    std::memset(by_row, 0, sizeof by_row);
    for (int32_t k = 0; k < r.aims; k++) {
        const int32_t dx = r.aim_dx[k];
        uint32_t(&row_of)[BTL_VIEW_COLS][StrikeReach::kHigh] = by_row[r.aim_dy[k] + StrikeReach::kRows];
        for (int32_t sx = std::max(0, -dx); sx < BTL_VIEW_COLS && sx + dx < BTL_VIEW_COLS; sx++)
            for (int32_t i = 0; i < StrikeReach::kHigh; i++) row_of[sx][i] |= r.area[k][i];
    }
    for (int32_t sy = 0; sy < BTL_VIEW_ROWS; sy++)
        for (int32_t sx = 0; sx < BTL_VIEW_COLS; sx++) {
            uint32_t moves[StrikeReach::kHigh] = {};
            for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
                for (int32_t i = 0; i < StrikeReach::kHigh; i++)
                    moves[i] |= by_row[row - sy + StrikeReach::kRows][sx][i];
            uint32_t* rows = r.covered[sy * BTL_VIEW_COLS + sx];
            std::memset(rows, 0, sizeof r.covered[0]);
            add_moved(moves, sx, sy, rows);
            if (r.spreads) spread_rows(rows);
        }
}

// Nothing laid: the next lay lays afresh.
void strike_reach_clear() {
    StrikeReach& r = strike_reach;
    r.laid = r.field = false;
    r.aims = 0;
    std::memset(r.covered, 0, sizeof r.covered);
}

// Lays the action the unit may use now (usable_action), which the caller has asked already.
void strike_reach_lay(const Laid& a) {
    StrikeReach& r = strike_reach;
    // The shapes that hit their aim alone keep only it, unless the action is a special move.
    const bool aim_only = btl_skill_hits_aim_only(a.unit, a.skill) && !btl_is_special_move(a.skill);
    const bool spreads = !aim_only && area_spreads(a.unit, a.skill, a.shape_class);
    if (r.laid && r.shape == a.shape && r.reach == a.reach && r.aim_only == aim_only && r.spreads == spreads) return;
    r.laid = true;
    r.shape = a.shape;
    r.reach = a.reach;
    r.aim_only = aim_only;
    r.spreads = spreads;
    r.field = whole_field(a.shape_class);
    r.aims = 0;
    if (r.field) return;
    const int32_t x = btl_unit::col(a.unit), y = btl_unit::row(a.unit);
    bool seen[StrikeReach::kHigh][2 * StrikeReach::kCols + 1] = {};
    lay_range(a, true, [&](int32_t col, int32_t row, int32_t) {
        const int32_t dx = col - x, dy = row - y;
        if (!within_moves(dx, dy) || seen[dy + StrikeReach::kRows][dx + StrikeReach::kCols]) return;
        seen[dy + StrikeReach::kRows][dx + StrikeReach::kCols] = true;
        r.aim_dx[r.aims] = static_cast<int8_t>(dx);
        r.aim_dy[r.aims++] = static_cast<int8_t>(dy);
    });
    btl_shape_build(a.shape);
    for (int32_t k = 0; k < r.aims; k++) {
        uint32_t* rows = r.area[k];
        std::memset(rows, 0, sizeof r.area[k]);
        const auto add = [&](int32_t col, int32_t row, int32_t) {
            const int32_t dx = col - x, dy = row - y;
            if (within_moves(dx, dy)) rows[dy + StrikeReach::kRows] |= 1u << (dx + StrikeReach::kCols);
        };
        const int32_t ax = x + r.aim_dx[k], ay = y + r.aim_dy[k];
        if (aim_only)
            add(ax, ay, BTL_VIEW_ROWS);
        else
            lay_area(a, x, y, ax, ay, true, add);
    }
    strike_reach_stands(r);
}

// The cells (bit col of rows 0..7) that some aim the laid action may take from the stand covers.
void strike_reach_covered(int32_t sx, int32_t sy, uint32_t rows[kFieldRows]) {
    const StrikeReach& r = strike_reach;
    for (int32_t i = 0; i < kFieldRows; i++) rows[i] = r.field ? kViewRow : 0;
    if (r.field || !btl_in_view(sx, sy)) return;
    std::memcpy(rows, r.covered[sy * BTL_VIEW_COLS + sx], sizeof r.covered[0]);
}
// One cell of those, (col, row) of rows 0..7 and columns 0..15, from a stand in the view.
bool strike_reach_covers(int32_t sx, int32_t sy, int32_t col, int32_t row) {
    const StrikeReach& r = strike_reach;
    return r.field || (r.covered[sy * BTL_VIEW_COLS + sx][row] >> col & 1u) != 0;
}

// The cells (bit col of the view's rows) the laid aim k covers from the stand.
void strike_reach_area(int32_t k, int32_t sx, int32_t sy, uint32_t rows[kFieldRows]) {
    const StrikeReach& r = strike_reach;
    std::memset(rows, 0, sizeof(uint32_t) * kFieldRows);
    add_moved(r.area[k], sx, sy, rows);
    if (r.spreads) spread_rows(rows);
}

// Appends the unit of the side standing on each cell of the rows, in cell order.
void collect_rows(BTL_UNIT_LIST* list, const uint8_t* unit, int32_t side, const uint32_t rows[kFieldRows]) {
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    for (int32_t row = 0; row < kFieldRows; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            if ((rows[row] >> col & 1u) == 0) continue;
            const int32_t id = unit_of_side(unit, side, btl_cell(col, row));
            if (id >= 0 && list->count < BTL_UNIT_LIST_MAX) list->ids[list->count++] = id;
        }
}
} // namespace

void btl_range_cells_build(const uint8_t* unit, int32_t skill) {
    range_build(unit, skill, false);
}

void btl_range_cells_build_at(const uint8_t* unit, int32_t skill) {
    range_build(unit, skill, true);
}

void btl_area_cells_build(const uint8_t* unit, int32_t skill, int32_t aim, int32_t real) {
    cells_clear();
    if (!unit) return;
    const Laid a = laid_of(unit, skill, true);
    btl_shape_build(a.shape);
    const int32_t x = btl_unit::col(unit), y = btl_unit::row(unit);
    const int32_t ax = aim % BTL_STRIP_COLS, ay = aim / BTL_STRIP_COLS;
    lay_area(a, x, y, ax, ay, btl_in_view(ax, ay), Listing{});
    if (a.shape_class == kShapeFromUnit && real) {
        const int32_t base = btl_base_action(skill), own = btl_cell(x, y);
        if (base == kActionEitherCell) keep_one([&](int32_t c) { return btl_cell_unit_any(c) >= 0 || c == own; });
        if (base == kActionOneFoe) keep_one([&](int32_t c) { return btl_cell_foe_of(unit, c) >= 0; });
        if (shape_hits_aim_in_real_run(a.shape)) {
            cells_clear();
            put(ax, ay);
        }
    }
    if (area_spreads(unit, skill, a.shape_class)) spread();
}

void btl_area_place(int32_t x, int32_t y, int32_t ax, int32_t ay) {
    cells_sync();
    place(x, y, ax, ay);
}

void btl_area_spread() {
    cells_sync();
    spread();
}

int32_t btl_target_cells_mark(const uint8_t* unit) {
    btl_target_list.count = 0;
    if (!unit) return 0;
    // The action, its reach and who stands where, each asked once: the strike reach, the range and both passes over
    // the cells share them, and nobody moves while the list is made.
    BtlCellScanFreeze still;
    DeployCellFreeze placed;
    const int32_t action = usable_action(unit), side = btl_skill_target_side(unit, action);
    const Laid a = laid_of(unit, action);
    // The units some aim strikes from where the unit stands, not every unit within the reach: an area laid beyond
    // its aim (a sweep) never strikes the cells beside the unit, and a frame there would promise a blow that cannot
    // land.
    strike_reach_lay(a);
    uint32_t rows[kFieldRows];
    strike_reach_covered(btl_unit::col(unit), btl_unit::row(unit), rows);
    // Listed in the order of the range's cells, as the choices that take the first of equals expect; a unit struck
    // only where a widened area reaches past the range comes after them, row by row.
    range_build(a, false);
    for (int32_t i = 0; i < btl_target_cells.count && btl_target_list.count < BTL_UNIT_LIST_MAX; i++) {
        const int32_t cell = btl_target_cells.cells[i];
        const int32_t col = cell % BTL_STRIP_COLS, row = cell / BTL_STRIP_COLS;
        if (row >= kFieldRows || (rows[row] >> col & 1u) == 0) continue;
        rows[row] &= ~(1u << col);
        const int32_t id = unit_of_side(unit, side, cell);
        if (id >= 0) btl_target_list.ids[btl_target_list.count++] = id;
    }
    collect_rows(&btl_target_list, unit, side, rows);
    return btl_target_list.count;
}

int32_t btl_target_cells_fwd(const uint8_t* unit) {
    return btl_target_cells_mark(unit);
}

int32_t btl_targets_from_stands(const uint8_t* unit, const int32_t* stands, BTL_UNIT_LIST* out) {
    out->count = 0;
    if (!unit) return 0;
    const int32_t action = usable_action(unit);
    strike_reach_lay(laid_of(unit, action));
    uint32_t reached[kFieldRows] = {};
    bool standing = false;
    for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
        for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
            if (stands[btl_cell(col, row)] == 0) continue;
            standing = true;
            uint32_t rows[kFieldRows];
            strike_reach_covered(col, row, rows);
            for (int32_t i = 0; i < kFieldRows; i++) reached[i] |= rows[i];
        }
    if (!standing) return 0;
    collect_rows(out, unit, btl_skill_target_side(unit, action), reached);
    return out->count;
}

int32_t btl_range_units(const uint8_t* unit, BTL_UNIT_LIST* out) {
    out->count = 0;
    if (!unit) return 0;
    const int32_t action = usable_action(unit);
    btl_range_cells_build(unit, action);
    collect(out, unit, btl_skill_target_side(unit, action));
    return out->count;
}

void btl_strike_reach_lay(const uint8_t* unit) {
    if (unit)
        strike_reach_lay(laid_of(unit, usable_action(unit)));
    else
        strike_reach_clear();
}

bool btl_strike_covers(int32_t stand, int32_t cell) {
    if (!btl_cell_in_view(stand) || cell < 0 || cell >= BTL_CELL_MAP) return false;
    const int32_t col = cell % BTL_STRIP_COLS, row = cell / BTL_STRIP_COLS;
    if (row >= kFieldRows || col >= BTL_VIEW_COLS) return false;
    return strike_reach_covers(stand % BTL_STRIP_COLS, stand / BTL_STRIP_COLS, col, row);
}

int32_t btl_area_units(const uint8_t* unit, int32_t skill, int32_t aim, BTL_UNIT_LIST* out) {
    out->count = 0;
    if (!unit || static_cast<uint32_t>(aim) >= BTL_CELL_MAP) return 0;
    btl_area_cells_build(unit, skill, aim, 0);
    if (btl_skill_hits_aim_only(unit, skill) && !btl_is_special_move(skill)) {
        cells_clear();
        put(aim % BTL_STRIP_COLS, aim / BTL_STRIP_COLS);
    }
    collect(out, unit, btl_skill_target_side(unit, skill));
    return out->count;
}

bool btl_targets_from_cell(const uint8_t* unit, int32_t aim) {
    btl_hit_list.count = 0;
    if (!unit) return false;
    const int32_t action = usable_action(unit);
    btl_range_cells_build_at(unit, action);
    if (static_cast<uint32_t>(aim) >= BTL_CELL_MAP || !listed[aim]) return false;
    return btl_area_units(unit, action, aim, &btl_hit_list) > 0;
}

namespace {

// The aims striking the most units that include the target, each aim tried as a click tries it: for the whole
// field's shapes and a unit standing outside the view, which the laid moves do not hold.
int32_t aims_striking_tried(const uint8_t* unit, int32_t target, int32_t* aims, int32_t* struck) {
    btl_range_cells_build_at(unit, usable_action(unit));
    static BTL_TARGET_CELLS at; // each aim's trial lays the aims again
    at = btl_target_cells;
    int32_t n = 0;
    for (int32_t i = 0; i < at.count; i++) {
        if (!btl_targets_from_cell(unit, at.cells[i])) continue;
        const int32_t *ids = btl_hit_list.ids, *end = ids + btl_hit_list.count;
        if (std::find(ids, end, target) == end) continue;
        if (btl_hit_list.count > *struck) {
            *struck = btl_hit_list.count;
            n = 0;
        }
        if (btl_hit_list.count == *struck) aims[n++] = at.cells[i];
    }
    return n;
}

} // namespace

int32_t btl_aims_striking(const uint8_t* unit, int32_t target, int32_t* aims, int32_t* struck) {
    *struck = 0;
    if (!unit) return 0;
    const int32_t sx = btl_unit::col(unit), sy = btl_unit::row(unit);
    const int32_t action = usable_action(unit);
    strike_reach_lay(laid_of(unit, action));
    if (strike_reach.field || !btl_in_view(sx, sy)) return aims_striking_tried(unit, target, aims, struck);
    // Who stands where, once: each aim's area then counts its units and asks for the target by masks.
    uint32_t occupied[kFieldRows] = {}, target_at[kFieldRows] = {};
    {
        BtlCellScanFreeze still;
        DeployCellFreeze placed;
        const int32_t side = btl_skill_target_side(unit, action);
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t id = unit_of_side(unit, side, btl_cell(col, row));
                if (id >= 0) occupied[row] |= 1u << col;
                if (id >= 0 && id == target) target_at[row] |= 1u << col;
            }
    }
    int32_t n = 0;
    for (int32_t k = 0; k < strike_reach.aims; k++) {
        const int32_t ax = sx + strike_reach.aim_dx[k], ay = sy + strike_reach.aim_dy[k];
        if (!btl_in_view(ax, ay)) continue;
        uint32_t rows[kFieldRows];
        strike_reach_area(k, sx, sy, rows);
        int32_t count = 0;
        bool hits_target = false;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
            count += std::popcount(rows[row] & occupied[row]);
            hits_target = hits_target || (rows[row] & target_at[row]) != 0;
        }
        if (!hits_target) continue;
        if (count > *struck) {
            *struck = count;
            n = 0;
        }
        if (count == *struck) aims[n++] = btl_cell(ax, ay);
    }
    return n;
}

int32_t btl_aim_at_cell(const uint8_t* unit, int32_t cell) {
    if (!unit || !btl_cell_in_view(cell)) return -1;
    const int32_t action = usable_action(unit);
    btl_range_cells_build(unit, action);
    const bool in_range = listed[cell];
    int32_t target = -1;
    {
        BtlCellScanFreeze still;
        DeployCellFreeze placed;
        target = unit_of_side(unit, btl_skill_target_side(unit, action), cell);
    }
    // The cell itself when a blow aimed there strikes somebody: the unit on it, if one the action targets stands
    // there (an area laid beyond its aim, a sweep, may pass over him).
    const bool strikes_here = in_range && btl_targets_from_cell(unit, cell);
    const int32_t *hit = btl_hit_list.ids, *hit_end = hit + btl_hit_list.count;
    if (strikes_here && (target < 0 || std::find(hit, hit_end, target) != hit_end)) return cell;
    static int32_t aims[BTL_CELL_MAP];
    int32_t struck = 0;
    if (target >= 0 && btl_aims_striking(unit, target, aims, &struck) > 0) return aims[0];
    return strikes_here ? cell : -1;
}
