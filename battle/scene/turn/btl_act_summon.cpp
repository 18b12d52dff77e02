// A companion an action called for help takes a free cell of the field: the automatic side draws one, the player
// points at one (or cancels and leaves it without a cell).
#include "battle/rules/btl_draw.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "data/chr_para_layout.hpp"
#include "data/ui_calls.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"

namespace {

// Kept in btl_act_step between calls. kMark either goes straight to kPlaced (no free cell, or the
// automatic side) or opens kPoint, which lasts until a confirm on a free cell or a cancel.
enum Step : int32_t { kStart = 0, kMark = 1, kPoint = 10, kPlaced = 20 };

// The free cells, shown as the overlay's move range while the player points.
int32_t free_cells[BTL_CELL_MAP];
int32_t free_count = 0;
// -100 is neither a unit id nor the -1 of a pointer off the field, so the first follow_pointer()
// after a reset fills the panels wherever the pointer is.
int32_t shown_unit = -100;

void place(int32_t cell) {
    if (uint8_t* u = chr_get(btl_summon_unit)) {
        // A cell index counts along rows of BTL_STRIP_COLS cells: the remainder is the column, the
        // quotient the row.
        plat::wr_i32(u, CHR::OFF_CELL_X, cell % BTL_STRIP_COLS);
        plat::wr_i32(u, CHR::OFF_CELL_Y, cell / BTL_STRIP_COLS);
    }
}

// Rebuilds the list for the automatic draw and the map for the player's pointing together. The
// whole map is cleared first because point() accepts any mark of 1 or more; only free cells in
// view are marked again.
void mark_free_cells() {
    free_count = 0;
    for (int32_t c = 0; c < BTL_CELL_MAP; c++) btl_move_map[c] = 0;
    for (int32_t r = 0; r < BTL_VIEW_ROWS; r++)
        for (int32_t c = 0; c < BTL_VIEW_COLS; c++) {
            const int32_t cell = btl_cell(c, r);
            if (!btl_cell_free(cell)) continue;
            btl_move_map[cell] = 1;
            free_cells[free_count++] = cell;
        }
}

void leave_grid() {
    btl_grid_win_input_off();
    btl_grid_win_hide();
    btl_hover_unit = -100;
}

// The panels show the called companion, and the unit on the pointed cell beside it.
void follow_pointer(int32_t cell) {
    const int32_t id = cell >= 0 ? unit_at_cell(cell) : -1;
    if (id == shown_unit) return;
    shown_unit = id;
    btl_panel_show_unit(btl_summon_unit);
    if (id >= 0) btl_panel_show_unit(id);
}

void point() {
    const int32_t cell = btl_grid_hovered_cell();
    if ((key_trg & KEY_CONFIRM) && cell >= 0) {
        // A confirm on an occupied cell is swallowed: nothing changes and the player keeps
        // pointing.
        if (btl_move_map[cell] < 1) return;
        btl_overlay_reset();
        place(cell);
        leave_grid();
        btl_act_step = kPlaced;
        return;
    }
    if (key_trg & KEY_CANCEL) {
        // place() is skipped here, so the companion's cell fields stay as they were.
        btl_overlay_reset();
        btl_grid_win_hide();
        btl_act_step = kPlaced;
        return;
    }
    follow_pointer(cell);
}

} // namespace

void btl_act_place_summon() {
    switch (btl_act_step) {
    case kStart:
        btl_act_step = kMark;
        break;
    case kMark:
        if (serifu_active() || !btl_eff_idle()) break;
        mark_free_cells();
        // Settled before the draw, so btl_draw_index() is asked with a count of at least 1.
        if (free_count == 0) {
            btl_act_step = kPlaced;
        } else if (btl_act_auto == kAutoEnemy) {
            place(free_cells[btl_draw_index(free_count)]);
            leave_grid();
            btl_act_step = kPlaced;
        } else {
            btl_overlay_reset();
            btl_overlay_move_on();
            btl_grid_win_show();
            btl_hover_unit = -100;
            shown_unit = -100;
            btl_act_step = kPoint;
        }
        break;
    case kPoint:
        point();
        break;
    default:
        // kPlaced ends here, with or without a cell taken: pending second counters go first, else
        // the action finishes.
        if (btl_counter2_count > 0)
            btl_act_goto_counter2();
        else
            btl_act_finish();
        break;
    }
}
