// Codes on the cell grid, and the typing that reveals them: sounds and pauses attached to the cell before them,
// rows wrapped at the column count, and in the classic layout the rows kept when the text scrolls up.
#include <cstring>

#include "gfx/window_pool.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_shared.hpp"
#include "ui/message/mes_window.hpp"

namespace {

constexpr int32_t kGridCells = kMesGridRows * kMesGridColumns;

int32_t digit(uint8_t c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The four digits carried by the two codes after a code; the codes read (a line may end early).
int32_t four_digits(const uint16_t* after, int32_t* used) {
    int32_t v = 0;
    *used = 0;
    for (int32_t i = 0; i < 2; i++) {
        const uint16_t c = after[i];
        if (!c) break;
        v = v * 100 + digit(static_cast<uint8_t>(c & 0xFF)) * 10 + digit(static_cast<uint8_t>(c >> 8));
        (*used)++;
    }
    return v;
}

// The laid text row by row: the codes of each non-empty grid row, each row ended by a zero word.
struct Rows {
    uint16_t codes[kMesCellCount + kMesGridRows];
    int32_t start[kMesGridRows];
    int32_t count;
};
Rows scratch;

void collect_rows(const MES_WINDOW* w, int32_t last_row, Rows* rows) {
    rows->count = 0;
    int32_t at = 0;
    for (int32_t r = 0; r <= last_row && r < kMesGridRows; r++) {
        const int32_t begin = at;
        for (int32_t c = 0; c < kMesGridColumns; c++) {
            const uint16_t ref = w->grid[r][c];
            if (ref && at < kMesCellCount + kMesGridRows - 1) rows->codes[at++] = w->cells[ref - 1].code;
        }
        if (at == begin) continue;
        rows->codes[at++] = 0;
        rows->start[rows->count++] = begin;
    }
}

// Lays rows [first, end) again, each starting a row of its own.
void lay_rows(const Rows& rows, int32_t first, int32_t end) {
    for (int32_t i = first; i < end; i++) {
        mes_layout_cells(rows.codes + rows.start[i]);
        if (mes_window_cur->lay_col != 0) mes_new_row();
    }
}

void advance_typing(MES_WINDOW* w, uint16_t code) {
    if (code == kMesCodeCR) {
        w->type_row++;
        w->type_col = 0;
    } else if (code == kMesCodeCL) {
        w->type_row = w->type_col = 0;
    } else if (++w->type_col >= w->columns) {
        w->type_row++;
        w->type_col = 0;
    }
}

} // namespace

void mes_layout_cells(const uint16_t* codes) {
    MES_WINDOW* w = mes_window_cur;
    if (!w || !codes) return;
    int32_t last = -1;          // the cell laid just before, in this call
    uint16_t pending_sound = 0; // a sound given before any cell
    for (int32_t i = 0; codes[i]; i++) {
        const uint16_t code = codes[i];
        if (code == kMesCodeSI || code == kMesCodeWA) {
            int32_t used = 0;
            const int32_t v = four_digits(codes + i + 1, &used);
            i += used;
            if (code == kMesCodeSI) {
                if (last >= 0)
                    w->cells[last].sound = static_cast<uint16_t>(v);
                else
                    pending_sound = static_cast<uint16_t>(v);
            } else if (last >= 0) {
                w->cells[last].wait = mes_fast_text() ? 0 : v * 16;
            }
            continue;
        }
        if (w->lay_row >= kMesGridRows || w->lay_col >= kMesGridColumns) continue; // past the grid nothing is laid
        MES_CELL& cell = w->cells[w->ring];
        // A record taken again leaves its old place in the grid.
        if (cell.state && w->pitch_x > 0 && w->pitch_y > 0) {
            const int32_t r = cell.y / w->pitch_y, c = cell.x / w->pitch_x;
            if (r >= 0 && r < kMesGridRows && c >= 0 && c < kMesGridColumns && w->grid[r][c] == w->ring + 1)
                w->grid[r][c] = 0;
        }
        cell.code = code;
        cell.x = static_cast<int16_t>(w->lay_col * w->pitch_x);
        cell.y = static_cast<int16_t>(w->lay_row * w->pitch_y);
        cell.sound = pending_sound;
        cell.wait = 0;
        cell.state = w->relay == 1 ? kCellKept : kCellLaid;
        if (w->relay == 1) w->relay_count++;
        cell.shown = cell.drawn = 0;
        pending_sound = 0;
        w->grid[w->lay_row][w->lay_col] = static_cast<uint16_t>(w->ring + 1);
        last = w->ring;
        w->ring = (w->ring + 1) % kMesCellCount;
        w->lay_col++;
        if (code == kMesCodeCL) {
            w->lay_col = w->lay_row = 0;
        } else if (code == kMesCodeCR || w->lay_col >= w->columns) {
            w->lay_row++;
            w->lay_col = 0;
        }
    }
}

int32_t mes_step_char() {
    MES_WINDOW* w = mes_window_cur;
    if (!w || w->complete >= 1 || w->wait_left > 0) return 1;
    if (w->type_row >= w->lay_row && w->type_col >= w->lay_col) {
        w->complete = 1;
        return 1;
    }
    if (w->name_mode == kMesNameHang && w->type_row >= w->keep_rows) mes_scroll_row();
    if (w->type_row < 0 || w->type_row >= kMesGridRows || w->type_col < 0 || w->type_col >= kMesGridColumns) {
        w->complete = 1;
        return 1;
    }
    const uint16_t ref = w->grid[w->type_row][w->type_col];
    if (!ref) {
        advance_typing(w, 0);
        return 0;
    }
    MES_CELL& cell = w->cells[ref - 1];
    if (w->relay && cell.state != kCellKept) return 1;
    cell.shown = 1;
    if (w->surface) w->surface->redraw = 1;
    w->wait_left = cell.wait;
    if (cell.sound) se_play(static_cast<SE_ID>(cell.sound));
    cell.sound = 0;
    cell.wait = 0;
    advance_typing(w, cell.code);
    return 0;
}

void mes_type_all() {
    for (int32_t n = 0; n <= kGridCells && !mes_step_char(); n++) {}
}

void mes_reveal_all() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    for (MES_CELL& c : w->cells) c.sound = 0, c.wait = 0;
    w->wait_left = 0;
    mes_type_all();
}

void mes_scroll_row() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    mes_icon_hide();
    collect_rows(w, kMesGridRows - 1, &scratch);
    mes_window_clear();
    const int32_t kept_end = scratch.count < w->keep_rows ? scratch.count : w->keep_rows;
    w->relay = 1;
    lay_rows(scratch, 1, kept_end);
    w->relay = 2;
    lay_rows(scratch, kept_end > 1 ? kept_end : 1, scratch.count);
}

void mes_relay_rows() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    mes_icon_hide();
    collect_rows(w, w->lay_row, &scratch);
    mes_window_clear();
    w->relay = 1;
    lay_rows(scratch, scratch.count >= w->keep_rows ? 1 : 0, scratch.count);
    w->relay = 2;
}
