// The home strip's own population: a column filled at the spawn edge or at the end of a day, and the first
// population of a new game.
#include <iterator>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/stage_growth.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr int32_t kRowTries = 20;
constexpr int32_t kCellTries = 99;
constexpr int32_t kFirstFilledColumn = 15, kLastFilledColumn = 6;
// Missing enemies are added up to the target, then the surplus above the keep is removed: 4 and 6
// for a small population, 12 and 12 for a large one.
constexpr int32_t kTargetSmall = 4, kTargetLarge = 12, kSmallKeep = 6;
// Rare kinds that join the columns of the hard difficulties once met.
constexpr int32_t kHardRares[] = {902, 987, 1105, 1153};
constexpr int32_t kChestsMax = 2, kExtrasMax = 5;

// The party went back when the last spawn level lies more than one above the adventure level.
bool gone_back() {
    // 0 means no level is recorded yet. With 12 recorded, level 10 counts as gone back, level 11
    // does not.
    const int64_t last = btl_world_i64(SP::OFF_HIGHEST_LEVEL);
    return last != 0 && add_clamp64(btl_adventure_level(), 1) < last;
}

bool enterable(int32_t kind, int32_t cell, int32_t edge) {
    return kind > 0 && btl_cell_enterable_by(nullptr, kind, cell, edge != 0) != 0;
}

// The column's first unit: the boss of a level step, else a picked kind; s is the random-table value the rows
// start from afterwards.
int32_t first_unit(int32_t col, int32_t edge) {
    const int64_t level = btl_adventure_level();
    // The place in the hundred, 1..100, plus one at the spawn edge, whose first unit is made one
    // level higher: level 24 at the edge gives 25, as level 25 does in another column.
    const int64_t h = sub_clamp64(level, 1) % 100 + 1 + edge;
    int32_t mark = 0, kind;
    if (h == 25 || h == 50 || h == 75) {
        mark = static_cast<int32_t>(h / 25);
        // The fifth word of record h names the boss (records are 20 bytes). Without one a picked
        // kind takes the place and still gets the mark and the growth below.
        kind = static_cast<int32_t>(btl_world_u32(SP::OFF_FLOOR_KINDS + 20 * static_cast<uint32_t>(h) + 16));
        if (kind <= 0) kind = btl_spawn_pick_kind(level);
    } else {
        kind = btl_spawn_pick_kind(level);
    }
    int32_t s = rand_table_next();
    for (int32_t t = 0; t < kRowTries; t++) {
        const int32_t row = (s + t) % BTL_VIEW_ROWS;
        if (!enterable(kind, btl_cell(col, row), edge)) continue;
        uint8_t* u = btl_spawn_make(kind, add_clamp64(level, edge), col, row, CHR::STATE_STANDING);
        // A failed make ends the search; the rows then start from s + 20, as they do when no row
        // could be entered.
        if (!u) break;
        plat::wr_u32(u, CHR::OFF_STAGE_MARKER, static_cast<uint32_t>(mark));
        if (mark != 0) {
            plat::wr_u32(sys_para, SP::OFF_BOSS_FLAG, 1);
            unit_growth_levelup(u);
        }
        btl_world_count(SP::OFF_COLUMN_ENEMIES);
        return rand_table_next();
    }
    return s + kRowTries;
}

struct ColumnCounts {
    int32_t chests = 0, treasures = 0, extras = 0;
};

enum Category { kOrdinary, kChest, kTreasure };

Category row_category(int32_t first_row, const ColumnCounts& n) {
    // Drawn before any test, so each call uses up one table value. 95 and above asks for a
    // treasure, 75 to 94 for a chest, and either falls back to ordinary when the column has one
    // already.
    const int32_t d = rand_table_next();
    Category c = kOrdinary;
    if (d >= 95)
        c = n.extras >= 2 || n.treasures >= 1 ? kOrdinary : kTreasure;
    else if (d >= 75)
        c = n.chests == 0 ? kChest : kOrdinary;
    if (first_row && chest_special_due(1) == 2) c = kChest;
    return c;
}

bool someone_on(int32_t cell) {
    return btl_cell_side8(cell) != -1 || deploy_at_cell(cell) != -1 || deploy_guest_at_cell(cell) != -1 ||
           btl_cell_enemy(cell) != -1;
}

} // namespace

void btl_spawn_column(int32_t col) {
    if (!sys_para) return;
    const int32_t edge = col == BTL_SPAWN_COL ? 1 : 0;
    const int64_t level = btl_adventure_level();
    const int32_t s = first_unit(col, edge);

    int32_t rares[std::size(kHardRares)];
    int32_t c = 0;
    if (diff_is_hard_any())
        for (int32_t kind : kHardRares)
            if (btl_world_i64(SP::OFF_KIND_TALLIES + 8 * static_cast<uint32_t>(kind)) != 0) rares[c++] = kind;
    const int32_t fallback_limit = btl_spawn_tier() == 2 || diff_is_hard_any() ? 30 : 25;

    ColumnCounts n;
    for (int32_t i = 0; i < BTL_VIEW_ROWS; i++) {
        // Wraps round, so each row comes once wherever the walk starts.
        const int32_t row = (s + i) % BTL_VIEW_ROWS;
        const int32_t cell = btl_cell(col, row);
        const Category category = row_category(i == 0, n);
        if (category == kOrdinary && chr_stage_units_nearly_full()) continue;
        if (someone_on(cell)) continue;
        const bool free = btl_cell_free_at(cell, 1) != 0;

        if (category == kTreasure) {
            if (!free) continue;
            if (btl_spawn_make(btl_aura_kind_pick(level), level, col, row, CHR::STATE_STANDING)) {
                n.extras++;
                n.treasures++;
                btl_world_count(SP::OFF_TREASURES);
            }
            continue;
        }
        bool fallback = false;
        if (category == kChest) {
            fallback = true;
            // extras < col - 7 rules out columns 6 and 7 altogether and lets column 8 have a chest
            // only as its first extra. The draw limit grows with the column: 50 at 8, 62 at 10,
            // 100 at 16.
            if (n.chests < kChestsMax && n.extras < col - 7 && n.extras < kExtrasMax &&
                rand_table_next() <= col * 100 / 16) {
                rand_table_next(); // drawn and never used
                // If any of these fails, the row goes on to try an enemy instead.
                if (n.chests == 0 && !gone_back() && free &&
                    btl_spawn_make(kKindChest, level, col, row, CHR::STATE_STANDING)) {
                    n.chests++;
                    n.extras++;
                    btl_world_count(SP::OFF_SPECIAL_OBJECTS);
                    continue;
                }
            }
        }
        // A row that was to be a chest is held to a count of 25 or 30, an ordinary one to
        // btl_enemy_room.
        if (fallback ? btl_enemy_count() >= fallback_limit : !btl_enemy_room()) continue;
        int32_t kind;
        // c serves as the percentage too: with three rare kinds met, 3 draws in 100 take one of
        // them, and a second draw chooses which.
        if (c > 0 && static_cast<int32_t>((rnd_get() & 0xffff) % 100) < c)
            kind = rares[(rnd_get() & 0xffff) % static_cast<uint32_t>(c)];
        else
            kind = btl_spawn_pick_kind(level);
        if (enterable(kind, cell, edge) && btl_spawn_make(kind, level, col, row, CHR::STATE_STANDING))
            btl_world_count(SP::OFF_COLUMN_ENEMIES);
    }
}

void btl_spawn_initial() {
    if (!sys_para || btl_world_u32(SP::OFF_FIRST_POPULATION) != 0) return;
    // Set before the filling, so a further call returns at once.
    plat::wr_u32(sys_para, SP::OFF_FIRST_POPULATION, 1);
    for (int32_t col = kFirstFilledColumn; col >= kLastFilledColumn; col--) btl_spawn_column(col);

    const int64_t level = btl_adventure_level();
    const int32_t target = btl_world_u32(SP::OFF_FLOORS_CLEARED) != 0 ? kTargetLarge : kTargetSmall;
    const int32_t present = btl_enemy_count();
    // One round for each missing enemy, with up to 99 cells tried; a round ends at the first cell
    // the kind may enter, even if no unit could be made there.
    for (int32_t a = present; a < target; a++) {
        for (int32_t t = 0; t < kCellTries; t++) {
            const int32_t col = 10 + crt_rand() % 5, row = crt_rand() % BTL_VIEW_ROWS;
            const int32_t kind = btl_spawn_pick_kind(level);
            if (!enterable(kind, btl_cell(col, row), 0)) continue;
            btl_spawn_make(kind, level, col, row, CHR::STATE_STANDING);
            break;
        }
    }

    int32_t keep = kSmallKeep;
    if (target == kTargetLarge) {
        keep = kTargetLarge;
        // A large population starts without aura enemies, and without chests short of the spawn edge.
        for (int32_t row = 0; row < 10; row++)
            for (int32_t col = 0; col < 20; col++) {
                uint8_t* u = chr_get_by_id(btl_cell_enemy(btl_cell(col, row)));
                const int32_t kind = btl_unit::kind(u);
                if (u && (btl_is_aura_kind(kind) || (kind == kKindChest && col <= 13))) btl_unit_reset(u);
            }
    }
    // Counted anew after the removals above. Each round resets one enemy found at random in
    // columns 11..15; 99 misses end a round without a removal, so more than keep may remain.
    const int32_t excess = btl_enemy_count() - keep;
    for (int32_t r = 0; r < excess; r++) {
        for (int32_t t = 0; t < kCellTries; t++) {
            const int32_t col = 11 + crt_rand() % 5, row = crt_rand() % BTL_VIEW_ROWS;
            if (uint8_t* u = chr_get_by_id(btl_cell_enemy(btl_cell(col, row)))) {
                btl_unit_reset(u);
                break;
            }
        }
    }
    // Written last: the columns above were filled against the older value, and from here gone_back
    // measures against this level.
    plat::wr_i64(sys_para, SP::OFF_HIGHEST_LEVEL, level);
}
