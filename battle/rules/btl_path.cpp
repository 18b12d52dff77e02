#include "battle/rules/btl_path.hpp"

#include <algorithm>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/units/chr_records.hpp"

BTL_PATH btl_path;

namespace {

enum Dir { kRight, kLeft, kDown, kUp };
constexpr int32_t kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Columns of the whole strip (a unit may stand on the spawn edge) and the view's rows, tested unsigned so that a
// negative one fails: every cell they give lies inside the 256-cell maps.
bool on_strip(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < BTL_STRIP_COLS && static_cast<uint32_t>(y) < BTL_VIEW_ROWS;
}

bool adjacent(int32_t a, int32_t b) {
    const int32_t dx = a % BTL_STRIP_COLS - b % BTL_STRIP_COLS, dy = a / BTL_STRIP_COLS - b / BTL_STRIP_COLS;
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

// The cells beyond `cell` in the direction, inside the view, whose marks are at least `level`; the goal ends a run.
int32_t run_length(const int32_t* marks, int32_t cell, Dir dir, int32_t level, int32_t goal) {
    int32_t x = cell % BTL_STRIP_COLS, y = cell / BTL_STRIP_COLS, run = 0;
    for (;;) {
        x += kSteps[dir][0];
        y += kSteps[dir][1];
        if (!btl_in_view(x, y)) return run;
        const int32_t next = btl_cell(x, y);
        if (marks[next] < level) return run;
        run++;
        if (next == goal) return run;
    }
}

// Marks the cells of the shortest ways: walking back from the goal, a cell one nearer the start than a marked
// neighbour is marked with its own distance (the start keeps 0).
void mark_back(const int32_t* work, int32_t* marks, int32_t goal_distance) {
    for (int32_t k = goal_distance; k >= 1; k--)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row);
                if (work[cell] != k - 1 || marks[cell] != 0) continue;
                for (const auto& s : kSteps) {
                    if (!btl_in_view(col + s[0], row + s[1])) continue;
                    if (marks[btl_cell(col + s[0], row + s[1])] == k) {
                        marks[cell] = k - 1;
                        break;
                    }
                }
            }
}

} // namespace

int32_t btl_path_next(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t max_steps, const int32_t* dist) {
    btl_path.length = btl_path.steps = 0;
    if (!on_strip(x0, y0) || !on_strip(x1, y1)) return -1;
    const int32_t start = btl_cell(x0, y0), goal = btl_cell(x1, y1);
    const int32_t d = dist[goal];
    if (d < 1) return -1;

    int32_t work[BTL_CELL_MAP], marks[BTL_CELL_MAP];
    for (int32_t c = 0; c < BTL_CELL_MAP; c++) {
        work[c] = dist[c] >= 1 && dist[c] <= d - 1 ? dist[c] : -1;
        marks[c] = 0;
    }
    work[start] = 0;
    work[goal] = d;
    marks[goal] = d;
    mark_back(work, marks, d);

    // Level by level, the longest straight run that starts next to where the path stands.
    int32_t level = 1, current = start;
    while (level <= d) {
        bool any = false;
        int32_t best = -1, best_score = 0;
        Dir best_dir = kRight;
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++)
            for (int32_t col = 0; col < BTL_VIEW_COLS; col++) {
                const int32_t cell = btl_cell(col, row);
                if (marks[cell] != level) continue;
                any = true;
                if (!adjacent(cell, current)) continue;
                for (Dir dir : {kRight, kLeft, kDown, kUp}) {
                    const int32_t score = run_length(marks, cell, dir, level, goal) + 1;
                    if (score > best_score) {
                        best = cell;
                        best_score = score;
                        best_dir = dir;
                    }
                }
            }
        // No candidate ends the path; so does one that cannot be reached from where it stands, which would
        // otherwise ask the same level for ever.
        if (!any || best < 0) break;
        int32_t x = best % BTL_STRIP_COLS, y = best / BTL_STRIP_COLS;
        for (int32_t i = 0; i < best_score && btl_path.length < BTL_PATH_MAX; i++) {
            btl_path.cells[btl_path.length++] = btl_cell(x, y);
            x += kSteps[best_dir][0];
            y += kSteps[best_dir][1];
        }
        current = btl_path.cells[btl_path.length - 1];
        level += best_score;
    }

    int32_t steps = std::min(btl_path.length, d);
    if (max_steps >= 0) steps = std::min(steps, max_steps);
    btl_path.steps = steps;
    return steps < 1 ? -1 : btl_path.cells[steps - 1];
}

int32_t btl_path_from_actor(int32_t x, int32_t y) {
    const uint8_t* actor = chr_get_by_id(btl_actor);
    if (!actor) {
        btl_path.length = btl_path.steps = 0;
        return -1;
    }
    return btl_path_next(btl_unit::col(actor), btl_unit::row(actor), x, y, btl_move_allowance(actor), btl_dist_blocked);
}
