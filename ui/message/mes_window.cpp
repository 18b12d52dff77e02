// The message window's record: creation and release, the two layouts, showing a line, and the queries that the
// queue, the event runner and the log view read.
#include "ui/message/mes_window.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_shared.hpp"
#include "ui/story_services.hpp"

// Holds the message window's record and answers questions about it. Creation allocates the record,
// gives it sprites and an off-screen surface, then loads the pictures. A script line is parsed
// into codes and laid on the cells, and in the main window it is also logged and voiced; the
// queries then judge its progress from complete and the auto timers. Layout changes and line
// operations work through mes_window_cur and are skipped while it is null.
MES_WINDOW* mes_window = nullptr;
MES_WINDOW* mes_window_cur = nullptr;
TEX_DATA* mes_frame_tex = nullptr;
TEX_DATA* mes_icon_tex = nullptr;

namespace {

// The pictures loaded at creation; the battle-message board and the large wait icon are loaded and not drawn.
TEX_DATA* button_tex;
TEX_DATA* cg_frame_tex;
TEX_DATA* classic_frame_tex;
TEX_DATA* wait20_tex;
TEX_DATA* battle_board_tex;
TEX_DATA* wait24_tex;

struct Layout {
    int32_t name_mode;
    int32_t x, y, w, h;
    int32_t font_size, pitch_x, pitch_y;
    int32_t columns, keep_rows;
    int32_t buttons, icon;
};
// The columns fit the width: 32 x 26 is 832, and an 8-pixel inset on both sides makes 848 of 864.
// The classic layout needs 30 x 20 + 16 = 616 of 620.
constexpr Layout kCgWin = {kMesNameKeep, 208, 600, 864, 112, 26, 26, 26, 32, 4, 1, 0};
constexpr Layout kClassic = {kMesNameHang, 330, 592, 620, 120, 20, 20, 26, 30, 3, 0, 1};
constexpr int32_t kInset = 8;
constexpr int32_t kPriority = 164;
constexpr int32_t kButtonX = 868, kButtonW = 100, kButtonH = 28;
constexpr int32_t kIconX = 300, kIconY = 86;
constexpr int32_t kSurfaceW = 2048, kSurfaceH = 256;
constexpr uint32_t kFastForward = 0x100000 | 0x200000;

// The draw callback is handed only the surface, so the record's address is stored in the surface's
// owner bytes.
void store_owner(WIN_DATA* s, MES_WINDOW* w) {
    std::memcpy(s->owner, &w, sizeof(w));
}

// Empties the text but keeps the layout, the mode, the sprites and the voice name. A zero in the
// grid means an empty place because the grid holds cell index + 1, so cells, grid and ring have to
// be reset together.
void clear(MES_WINDOW* w) {
    w->clear_req = 1;
    if (w->surface) w->surface->redraw = 1;
    w->complete = 0;
    w->icon_visible = 0;
    if (w->icon_spr) w->icon_spr->visible = 0;
    w->type_col = w->type_row = w->lay_col = w->lay_row = 0;
    w->relay = w->relay_count = 0;
    w->ring = 0;
    w->auto_timer = w->auto_time = 0;
    std::memset(w->cells, 0, sizeof(w->cells));
    std::memset(w->grid, 0, sizeof(w->grid));
}

// Clamping the stored value to 0-10 keeps the factor 15 - setting in mes_show_line between 5 and
// 15, and the threshold in mes_typing_done within the 20 that complete can reach.
int32_t setting(uint32_t offset) {
    return std::clamp(plat::rd_i32(sys_save, offset), 0, 10);
}

} // namespace

TEX_DATA* mes_button_tex() {
    return button_tex;
}

bool mes_fast_text() {
    return sys_save[OFF_SYS_SAVE_LAUNCHER_TEXT] != 0 && !cgmode_flag;
}

// Also resets the cursors, the timers and the mode, so a layout change ends skip and auto. Later
// changes by mes_set_pos, mes_keep_rows_4 or the icon switches last only until the next call.
// Cells already laid are not touched.
void mes_apply_layout(MES_WINDOW* w, int32_t classic) {
    const Layout& l = classic ? kClassic : kCgWin;
    mes_frame_tex = classic ? classic_frame_tex : cg_frame_tex;
    w->name_mode = l.name_mode;
    w->x = l.x, w->y = l.y, w->w = l.w, w->h = l.h;
    w->inset_x = w->inset_y = kInset;
    w->font_size = l.font_size, w->pitch_x = l.pitch_x, w->pitch_y = l.pitch_y;
    w->columns = l.columns;
    w->keep_rows = l.keep_rows;
    w->no_buttons = l.buttons ? 0 : 1;
    for (int32_t i = 0; i < kMesButtonCount; i++) w->buttons[i] = {kButtonX, kButtonH * i, kButtonW, kButtonH};
    w->icon_enabled = l.icon;
    w->icon_x = kIconX, w->icon_y = kIconY;
    w->priority = kPriority;
    w->lay_col = w->lay_row = w->type_col = w->type_row = 0;
    w->mode = w->hovered = -1;
    w->auto_timer = w->auto_time = 0;
    w->type_timer = 0;
    w->voice_started = 0;
}

void mes_release_parts(MES_WINDOW* w) {
    spr_release(w->frame_spr);
    spr_release(w->text_spr);
    spr_release(w->icon_spr);
    for (SPR_DATA*& b : w->button_spr) {
        spr_release(b);
        b = nullptr;
    }
    w->frame_spr = w->text_spr = w->icon_spr = nullptr;
    if (w->surface) {
        // Released two frames later; its callback must not reach this record meanwhile.
        w->surface->release_delay = 2;
        w->surface->draw_proc = nullptr;
        w->surface->redraw = 0;
        w->surface = nullptr;
    }
}

void mes_window_init(MES_WINDOW* w, int32_t kind) {
    if (!w) return;
    std::memset(static_cast<void*>(w), 0, sizeof(*w));
    w->kind = kind;
    w->frame_spr = spr_create();
    spr_set_name(w->frame_spr, "mes_win");
    w->text_spr = spr_create();
    spr_set_name(w->text_spr, "mes_mes");
    w->icon_spr = spr_create();
    if (kind == kMesKindMain)
        for (SPR_DATA*& b : w->button_spr) b = spr_create();
    w->surface = win_create(kSurfaceW, kSurfaceH, "r_cgmes");
    if (w->surface) {
        w->surface->draw_proc = mes_draw;
        store_owner(w->surface, w);
    }
    mes_apply_layout(w, 0);
    // Must follow the layout, which has just set kMesNameKeep.
    w->name_mode = kMesNameHang;
    clear(w);
}

void mes_window_create() {
    if (!mes_window) mes_window = static_cast<MES_WINDOW*>(mem_alloc(sizeof(MES_WINDOW), "act_mes"));
    // Set before the null check, so a failed allocation leaves both pointers null and the guarded
    // operations do nothing.
    mes_window_cur = mes_window;
    if (!mes_window) return;
    mes_window_init(mes_window, kMesKindMain);
    button_tex = tex_load("CID_MES_ICON");
    cg_frame_tex = tex_load("CID_CGMES_WIN");
    classic_frame_tex = tex_load("CID_KVMES_WIN");
    wait20_tex = tex_load("CID_MATI20");
    battle_board_tex = tex_load("CID_MA_BTL_MES");
    wait24_tex = tex_load("CID_MATI24");
    // Set again here because mes_window_init chose the frame before the pictures were loaded.
    mes_frame_tex = cg_frame_tex;
    mes_icon_tex = wait20_tex;
}

void mes_window_free() {
    mes_log_close();
    mes_name_placeholder_once = 0;
    if (mes_window) {
        mes_release_parts(mes_window);
        mem_free(mes_window);
    }
    mes_window = mes_window_cur = nullptr;
    for (TEX_DATA** t : {&button_tex, &cg_frame_tex, &classic_frame_tex, &wait20_tex, &battle_board_tex, &wait24_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    // These two only point at pictures released in the loop above, so they are nulled and not
    // released again.
    mes_frame_tex = mes_icon_tex = nullptr;
}

void mes_window_clear() {
    if (mes_window_cur) clear(mes_window_cur);
}

void mes_show_line(const char* line) {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return;
    uint16_t codes[kMesCodeMax];
    // Parsing also writes the voice name into the record, where the voice test below reads it.
    const int32_t n = mes_parse_line(line, codes, w->voice, nullptr, w->name_mode, w->columns);
    mes_layout_cells(codes);
    const bool main = w->kind == kMesKindMain;
    // Without this test a line shown in a log page would be added to the log again.
    if (main) mes_log_add(line);
    voice_stop();
    w->voice_started = 0;
    if (main && w->voice[0] && w->mode != kMesModeSkip && !mes_fast_text()) w->voice_started = voice_play(w->voice);
    // The reading time grows with the code count: 20 codes at setting 5 give 20 x 10 x 16 = 3200
    // units, or 200 frames of 16 units. A higher setting shortens it, from 15 frames a code at 0
    // to 5 at 10.
    w->auto_time = n * (15 - setting(OFF_SYS_SAVE_MES_AUTO_SPEED)) * 16;
}

void mes_new_row() {
    if (!mes_window_cur) return;
    mes_window_cur->lay_row++;
    mes_window_cur->lay_col = 0;
}

void mes_type_cgwin() {
    if (mes_window_cur) mes_apply_layout(mes_window_cur, 0);
}

void mes_type_classic() {
    if (mes_window_cur) mes_apply_layout(mes_window_cur, 1);
}

// The classic layout writes its own position, so it has to come before the move. An unlisted
// number keeps that position, 330, 592.
void mes_type_by_number(int32_t n) {
    mes_type_classic();
    switch (n) {
    case 0:
        return mes_set_pos(200, 0);
    case 1:
        return mes_set_pos(200, 300);
    case 2:
        return mes_set_pos(330, 432);
    case 3:
        return mes_set_pos(200, 296);
    case -1:
        return mes_set_pos(200, 592);
    default:
        return;
    }
}

void mes_set_pos(int32_t x, int32_t y) {
    if (!mes_window_cur) return;
    mes_window_cur->x = x;
    mes_window_cur->y = y;
}

void mes_keep_rows_4() {
    if (mes_window_cur) mes_window_cur->keep_rows = 4;
}

void mes_icon_enable() {
    if (mes_window_cur) mes_window_cur->icon_enabled = 1;
}

void mes_icon_disable() {
    if (mes_window_cur) mes_window_cur->icon_enabled = 0;
}

void mes_request_advance() {
    if (mes_window_cur) mes_window_cur->advance_req = 1;
}

void mes_skip_on() {
    if (mes_window_cur) mes_window_cur->mode = kMesModeSkip;
}

// Tells whether the line has been complete long enough to go on. complete rises by one a frame
// after typing ends, so speed 4 needs 5, four frames after it reached 1; skip and instant text
// accept 1 at once. Without a window it answers 1, so a caller waiting for the text is not held
// up.
int32_t mes_typing_done() {
    const MES_WINDOW* w = mes_window_cur;
    if (!w) return 1;
    if ((w->mode == kMesModeSkip || mes_is_instant()) && w->complete >= 1) return 1;
    return w->complete >= mes_get_speed() + 1 ? 1 : 0;
}

int32_t mes_is_skipping() {
    return mes_window_cur && mes_window_cur->mode == kMesModeSkip ? 1 : 0;
}

int32_t mes_is_auto() {
    return mes_window_cur && mes_window_cur->mode == kMesModeAuto ? 1 : 0;
}

int32_t mes_log_chosen() {
    const MES_WINDOW* w = mes_window_cur;
    return w && (w->mode == kMesModeLog || w->hovered == kMesButtonLog) ? 1 : 0;
}

int32_t mes_voice_button_hot() {
    const MES_WINDOW* w = mes_window_cur;
    return w && w->voice[0] && w->hovered == kMesButtonVoice ? 1 : 0;
}

int32_t mes_voice_started() {
    const MES_WINDOW* w = mes_window_cur;
    return w && w->voice[0] && w->voice_started ? 1 : 0;
}

int32_t mes_auto_elapsed() {
    const MES_WINDOW* w = mes_window_cur;
    return w && w->auto_timer >= w->auto_time ? 1 : 0;
}

int32_t mes_name_mode() {
    return mes_window_cur ? mes_window_cur->name_mode : 0;
}

int32_t mes_log_is_open() {
    return mes_window_cur ? mes_window_cur->log_open : 0;
}

// A line without a voice name plays nothing; the flag stays as it was and is returned.
int32_t mes_replay_voice() {
    MES_WINDOW* w = mes_window_cur;
    if (!w) return 0;
    if (w->voice[0]) w->voice_started = voice_play(w->voice);
    return w->voice_started;
}

int32_t mes_get_speed() {
    return key_hold & kFastForward ? 10 : setting(OFF_SYS_SAVE_MES_SPEED);
}

int32_t mes_is_instant() {
    return key_hold & kFastForward ? 1 : sys_save[OFF_SYS_SAVE_MES_INSTANT];
}
