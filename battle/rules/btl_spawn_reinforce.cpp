// Reinforcements at the start of the party's turn and during an action, and a stage's own enemies on the cells
// its map marks for them.
#include <algorithm>

#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "quest/encounter.hpp"
#include "quest/map_cells.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kMaskKind = 667;
constexpr uint32_t kMaskDoubleMark = 7;
constexpr int32_t kDuringActionMax = 70;

// Each marked cell of the view that nobody stands on takes the next kind of the stage's sequence: a marked cell
// holds one unit, however often the stage calls.
void stage_placement() {
    const int64_t level = btl_world_i64(SP::OFF_STAGE_LEVEL);
    for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
            const int32_t cell = btl_cell(col, row);
            // The sequence advances only for a marked cell that is free, because the tests before
            // it cut the call off.
            if (map_cell_has_object(cell) && unit_at_cell(cell) == -1)
                btl_spawn_make(stage_enemy_seq_next(), level, col, row, CHR::STATE_PLACED);
        }
}

bool someone_on(int32_t cell) {
    return unit_at_cell(cell) != -1 || deploy_at_cell(cell) != -1 || deploy_guest_at_cell(cell) != -1 ||
           !btl_cell_no_enemy(cell);
}

} // namespace

void btl_spawn_enemies(int32_t mode) {
    if (!sys_para) return;
    // Runs before the count, which feeds the limit and the threshold below.
    btl_enemies_clear_away();
    const int32_t present = btl_enemy_count_plain();
    if (mode == 2) return stage_placement();

    const int64_t level = btl_adventure_level();
    // During an action at most ten more than now, up to 70: 35 present gives 45, 65 gives 70.
    const int32_t limit = mode == 1 ? std::min(present + 10, kDuringActionMax) : btl_enemy_cap();
    const int32_t tier = btl_spawn_tier();
    int32_t first = tier == 2 ? 8 : level >= 101 ? 8 : 9;
    const int32_t most = tier == 2 ? 16 : 10;
    const bool boss = encounter_is_boss();
    if (boss) first = 0;
    // With a limit of 40 or more the walk begins at column 4 (8 / 2 or 9 / 2); a boss encounter
    // stays at 0.
    if (mode == 1 && limit >= 40) first /= 2;
    const bool masked = btl_world_u32(SP::OFF_STAGE_MASK_FLAG) != 0;
    const int64_t rounds = btl_world_i64(SP::OFF_ROUND_COUNTER);
    const bool unmixed = boss && rounds >= (tier == 1 ? 30 : 20);
    // The more enemies are present, the lower the bar a draw must stay under: with limit 20, it is
    // 30 for none present and 22 for ten.
    const int32_t threshold = (limit - present / 2) * 3 / 2;

    int32_t placed = 0;
    for (int32_t col = first; col < BTL_VIEW_COLS; col++)
        for (int32_t i = 0; i < BTL_VIEW_ROWS; i++) {
            if (mode == 0 && chr_stage_units_nearly_full()) continue;
            // A masked stage draws anew at each step, so a row can come up twice and another not
            // at all.
            const int32_t row = masked && !unmixed ? (i + crt_rand()) % BTL_VIEW_ROWS : i;
            const int32_t cell = btl_cell(col, row);
            // Boss reinforcements on marked cells are bound by neither most nor limit and do not
            // count in placed.
            if (map_cell_has_object(cell)) {
                // Marked cells fill only during a boss encounter.
                if (boss && btl_cell_enemy(cell) == -1 && unit_at_cell(cell) == -1 &&
                    btl_spawn_make(btl_spawn_pick_kind_reinf(level), level, col, row, CHR::STATE_PLACED))
                    btl_world_count(SP::OFF_REINFORCEMENTS);
                continue;
            }
            if (boss || someone_on(cell)) continue;
            // Doubling makes columns up to 7 less likely to fill: under a threshold of 22, a draw
            // of 12 passes at column 8 and fails at 7.
            const int32_t d = rand_table_next() * (col <= 7 ? 2 : 1);
            if (d >= threshold || placed >= most || present + placed >= limit) continue;
            if (mode == 0 && !btl_enemy_room()) continue;

            int32_t kind = btl_spawn_pick_kind(level);
            int64_t lv = level;
            if (masked) {
                int32_t e;
                // With an empty deploy list the parity of the draw decides between 0, which gives
                // kind 667, and 100, which does not; otherwise a draw below 20 gives it.
                if (unit_list_count(deploy_list) == 0)
                    e = rand_table_next() % 2 != 0 ? 0 : 100;
                else
                    e = rand_table_next();
                if (e < 20) kind = kMaskKind;
                lv = add_clamp64(lv, rounds / 10);
            }
            if (kind <= 0 || btl_cell_enterable_by(nullptr, kind, cell, false) == 0) continue;
            if (sys_kind_list_has(kind)) {
                const int64_t own = chr_level_of_kind(kind);
                // A listed kind whose own level is higher comes one below it: own 50 against lv 40
                // gives 49.
                if (own > lv) lv = own - 1;
            }
            uint8_t* u = btl_spawn_make(kind, lv, col, row, CHR::STATE_PLACED);
            if (!u) continue;
            uint32_t mark = 0;
            if (masked) {
                if (plat::rd_u32(u, CHR::OFF_DOUBLE_REWARD) != 0) mark = kMaskDoubleMark;
                if (kind == kMaskKind) plat::wr_i64(u, CHR::OFF_COUNTDOWN_TURNS, tier == 1 ? crt_rand() % 2 + 2 : 4);
            }
            // Written even when 0, so each reinforcement placed here starts with a defined mark.
            plat::wr_u32(u, CHR::OFF_SPAWN_MARK, mark);
            btl_world_count(SP::OFF_REINFORCEMENTS);
            placed++;
        }
}
