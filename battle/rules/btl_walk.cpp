/*
 * Moves the acting unit to its goal over successive frames, one path cell at a time, and settles
 * the gains of the walk on arrival. btl_walk_start must run first: it clears the shared progress
 * in btl_walk and has the path built, and btl_walk_step then reads that path once per frame. The
 * unit's own record follows cell by cell, while the regained HP and MP are written once, at the
 * end.
 */
#include "battle/rules/btl_walk.hpp"

#include <algorithm>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_path.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"

BTL_WALK btl_walk;

namespace {

constexpr int32_t kCellPixels = 80;
// A half-step lasts 32 units of frame time; a frame of 64 or more completes the whole step.
constexpr int32_t kHalfStep = 32, kWholeStep = 64, kFastExtra = 64;

// A cell number is row times BTL_STRIP_COLS plus column, so the remainder gives the column and the
// quotient the row.
int32_t cell_x(int32_t cell) {
    return btl_map_ofs_x + cell % BTL_STRIP_COLS * kCellPixels;
}
int32_t cell_y(int32_t cell) {
    return btl_map_ofs_y + cell / BTL_STRIP_COLS * kCellPixels;
}

void stand_on(uint8_t* unit, int32_t cell) {
    plat::wr_i32(unit, CHR::OFF_CELL_X, cell % BTL_STRIP_COLS);
    plat::wr_i32(unit, CHR::OFF_CELL_Y, cell / BTL_STRIP_COLS);
}

// Regains n x per cell walked, held to the battle maximum.
void regain(uint8_t* unit, uint32_t off, int64_t per_cell, int64_t n, uint32_t max_index) {
    // Leaving here also skips the cap, so a unit without this gain keeps a value above its
    // maximum. Otherwise 95 HP with 3 per cell over 4 cells and a maximum of 100 becomes min(107,
    // 100) = 100.
    if (per_cell == 0) return;
    const int64_t v = add_clamp64(plat::rd_i64(unit, off), mul_clamp64(per_cell, n));
    plat::wr_i64(unit, off, std::min(v, btl_unit::battle_value(unit, max_index)));
}

void arrive(uint8_t* unit) {
    const int32_t n = btl_path.steps;
    regain(unit, CHR::OFF_HP, chr_level_div5(unit), n, kStatHp);
    regain(unit, CHR::OFF_MP, chr_flag_9252(unit), n, kStatMp);
    if (chr_flag_9268(unit)) {
        // The sum is made in 64 bits so that it stops at UINT32_MAX instead of wrapping round to a
        // small number.
        const uint64_t walked = plat::rd_u32(unit, CHR::OFF_MAP_JOB_POINTS) + static_cast<uint64_t>(n);
        plat::wr_u32(unit, CHR::OFF_MAP_JOB_POINTS, static_cast<uint32_t>(std::min<uint64_t>(walked, UINT32_MAX)));
    }
    unit[CHR::OFF_MOVED] = 1;
    stand_on(unit, btl_walk.last_cell);
    chr_drag_release();
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_STANDING);
}

} // namespace

void btl_walk_start() {
    btl_walk = BTL_WALK{};
    const uint8_t* unit = chr_get_by_id(btl_actor);
    // A path of no steps arrives at once, and arrive puts the unit on last_cell, so this must
    // already be the cell it stands on.
    btl_walk.last_cell = btl_cell(btl_unit::col(unit), btl_unit::row(unit));
    btl_path_from_actor(btl_act_goal % BTL_STRIP_COLS, btl_act_goal / BTL_STRIP_COLS);
}

int32_t btl_walk_step() {
    uint8_t* unit = chr_get_by_id(btl_actor);
    if (!unit) return 1; // nobody left to walk
    btl_walk.timer += frame_step();
    // The extra alone reaches kWholeStep, so with this option each frame finishes a cell.
    if (sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] != 0) btl_walk.timer += kFastExtra;
    if (btl_walk.step < btl_path.steps) {
        if (!btl_walk.started) {
            chr_drag_begin_icon(btl_unit::id(unit));
            btl_walk.started = 1;
        }
        plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_WALKING);
        const int32_t cell = btl_path.cells[btl_walk.step];
        if (btl_walk.half == 0) {
            // The record still holds the previous cell during the first half, so the icon is drawn
            // midway between the two.
            const int32_t from = btl_cell(btl_unit::col(unit), btl_unit::row(unit));
            chr_drag_icon_at((cell_x(from) + cell_x(cell)) / 2, (cell_y(from) + cell_y(cell)) / 2);
        } else {
            stand_on(unit, cell);
            btl_walk.last_cell = cell;
            chr_drag_icon_at(cell_x(cell), cell_y(cell));
        }
        if (btl_walk.timer >= kHalfStep) {
            const bool whole = btl_walk.timer >= kWholeStep;
            btl_walk.half++;
            // Time left over is dropped, so one call finishes at most one cell. At 16 units a
            // frame, a cell takes four frames.
            btl_walk.timer = 0;
            if (btl_walk.half >= 2 || whole) {
                // A frame that completes the step at once has stood on the cell as well.
                stand_on(unit, cell);
                btl_walk.last_cell = cell;
                btl_walk.step++;
                btl_walk.half = 0;
            }
        }
        chr_drag_draw();
    }
    if (btl_walk.step < btl_path.steps) return 0;
    // Reached in the same frame as the last cell. The caller must stop on 1, since another call
    // would arrive again and repeat the gains.
    arrive(unit);
    return 1;
}
