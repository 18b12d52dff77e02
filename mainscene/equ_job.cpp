// The job page: sixteen rows (the character's own kind, then fifteen jobs) with level stars and job points, a
// button per row that changes to the job, the training question of a first change, and the two changes that
// bring another unit in its place.
#include "mainscene/equ_job.hpp"

#include <cstring>
#include <initializer_list>

#include "battle/scene/btl_panel.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/jobs.hpp"
#include "data/num_draw.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Shows a character's job rows and carries a click through to the job change as a state machine
// held in equ_job_dialog. equ_job_enter loads the images and builds the window, its buttons, the
// face and the hover band; equ_job_update then runs the step of one state per call, and that step
// sets the next state. A click stores the row in equ_job.row and the job kind in job_sel, which
// the later steps read, and suspends the hit areas until the dialog ends. After a completed change
// the whole detail window is torn down and rebuilt.
int32_t equ_job_dialog = 0;
EQU_JOB equ_job;

namespace {

// A click leads from kIdle to kAsk, which goes on to kAnswer when a question is needed and
// straight to kChange when not. kBack ends a refused question. kChange leads to kSpoken for an
// ordinary change, or to the heir states, 20 then 22 or 30 then 32.
enum JobDialog : int32_t {
    kIdle = 0,
    kAsk = 10,
    kAnswer = 11,
    kBack = 13,
    kChange = 15,
    kSpoken = 16,
    kFirstHeir = 20,
    kFirstShown = 22,
    kSecondHeir = 30,
    kSecondShown = 32,
};

// Rows 1-15.
constexpr int16_t kRowKinds[kJobRows] = {0, 512, 515, 514, 513, 516, 517, 518, 521, 522, 523, 524, 519, 525, 526, 511};

// A character of one kind taking one job becomes a unit of another kind, while no hired unit of that kind exists.
struct Heir {
    // kind is the character's own kind and job the one clicked; both must match for an entry to
    // apply.
    int32_t kind, job, heir;
    const char* words; // the new unit's first line
    JobDialog state;
};
// A character of kind 231 who picks job 515 is replaced by a unit of kind 230. With a unit of kind
// 230 already hired, the same click is an ordinary job change.
constexpr Heir kHeirs[2] = {{231, 515, 230, "これで前線で戦えるわ。改めてよろしくね！", kFirstHeir},
                            {215, 519, 214, "フウ……ようやく自分の進むべき道が見えたようだ……", kSecondHeir}};
constexpr int32_t kSpeechJobChange = 10;

constexpr int32_t kPanelX = 916, kPanelY = 2, kPriority = 48, kHoverPriority = 50;
// Measured from the panel's corner: the button of row 3 has its top at 145 + 3 * 23 = 214 in the
// window and at 216 on the screen.
constexpr int32_t kButtonX = 286, kButtonY = 145, kButtonW = 74, kButtonH = 21, kRowStep = 23;
constexpr uint8_t kGrey = 128;

// Where the pictures of CID_EQU_WIN_JOB_PARA lie.
namespace SHEET {
constexpr int32_t BUTTON_X = 0, BUTTON_Y = 0, RETURN_Y = 24, CURRENT_Y = 48;
constexpr int32_t STAR_X = 80, STAR_Y = 0, STAR = 12;
constexpr int32_t MASTER_X = 80, MASTER_Y = 16, MASTER_W = 48, MASTER_H = 14;
constexpr int32_t SLASH_X = 96, SLASH_Y = 0;
constexpr int32_t DIGIT_W = 9, DIGIT_H = 13, DIGIT_Y = 72;
} // namespace SHEET

// One shared buffer for panel_chr, overwritten by its next copy, so the pointer it returns must
// not be kept.
uint8_t limit_copy[CHR::SIZE];

int32_t own_kind(const uint8_t* chr) {
    return chr ? plat::rd_i32(chr, CHR::OFF_KIND) : 0;
}
// 0 stands for no job taken; equ_job_row_choice and change_step rely on it.
int32_t current_job(const uint8_t* chr) {
    return chr ? plat::rd_i32(chr, CHR::OFF_JOB) : 0;
}

// The text lives in one static buffer that the next call overwrites, so a caller that needs two
// names at once must copy the first, as change_step does. The extra last byte ends the string even
// when the name fills its whole field.
const char* chr_name(const uint8_t* chr) {
    static char name[CHR::NAME_LEN + 1];
    name[0] = 0;
    if (chr) std::memcpy(name, chr + CHR::OFF_NAME, CHR::NAME_LEN);
    name[CHR::NAME_LEN] = 0;
    return name;
}

// The name a row shows: the character's for row 0, else the job's.
const char* row_name(const uint8_t* chr, int32_t row) {
    return row == 0 ? chr_name(chr) : job_name(kRowKinds[row]);
}

// Takes the pointer by reference so that the page's own field becomes null and the later null
// tests see that the sprite is gone.
void free_sprite(SPR_DATA*& s) {
    spr_release(s);
    s = nullptr;
}
void free_tex(TEX_DATA*& t) {
    tex_release(t);
    t = nullptr;
}

void draw_cut(WIN_DATA* win, TEX_DATA* tex, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    sprite_draw_part(tex, sx, sy, w, h, x, y, win ? win->direct_sprite : nullptr);
}

void draw_points(int64_t value, int32_t x, int32_t y) {
    using namespace SHEET;
    num_draw_fit(3, 2, value, equ_job.para, DIGIT_W, DIGIT_H, DIGIT_W, DIGIT_Y, x, y, 3 * DIGIT_W);
}

// The character the panel shows: during a limit-break set-up, a copy recomputed as the limit break counts it.
const uint8_t* panel_chr(const uint8_t* chr) {
    if (!chr || !btl_setup_limit_break_active() || !sys_para) return chr;
    std::memcpy(limit_copy, chr, CHR::SIZE);
    const uint32_t kept = plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE);
    // The recalculation runs on the copy, with the mode at 100 for that one call. The old value
    // must go back at once, because sys_para is shared state and not part of the copy.
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, 100);
    chr_recalc_fwd2(limit_copy);
    plat::wr_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE, kept);
    return limit_copy;
}

// The list window's draw hook: background, status panel, name, and each row's name, stars and points.
void paint_panel(WIN_DATA* win, WAKU_WINDOW*) {
    if (!win) return;
    const uint8_t* chr = equ_win_chr();
    if (!chr) return;
    // The background is drawn first because the panel and the texts go over it.
    draw_cut(win, equ_job.ita, 0, 0, equ_job.ita ? equ_job.ita->width : 0, equ_job.ita ? equ_job.ita->height : 0, 4,
             29);
    btl_panel_body_draw(panel_chr(chr), -18, 29, 0, 0);
    font_draw_text(win, 14, 66, 34, 120, 255, 255, 255, 255, chr_name(chr), 0);
    for (int32_t row = 0; row < kJobRows; row++) {
        const int32_t y = kButtonY + 1 + kRowStep * row;
        font_draw_text(win, 16, 11, y, 112, 255, 255, 255, 255, row_name(chr, row), 0);
        // Row 0 is the character's own kind and not a job, so it has a name but no stars or
        // points.
        if (row == 0) continue;
        const int32_t job = kRowKinds[row];
        // One star per level, 11 pixels apart: at level 3 they stand at x 123, 134 and 145.
        for (int32_t l = 0; l < job_level(chr, job); l++)
            draw_cut(win, equ_job.para, SHEET::STAR_X, SHEET::STAR_Y, SHEET::STAR, SHEET::STAR, 123 + 11 * l, y + 2);
        // A mastered job shows the mark in place of the two numbers.
        if (job_is_mastered(chr, job)) {
            draw_cut(win, equ_job.para, SHEET::MASTER_X, SHEET::MASTER_Y, SHEET::MASTER_W, SHEET::MASTER_H, 225, y + 1);
            continue;
        }
        // The three numbers' parts join without a gap: three digits of 9 pixels from 219 end at
        // 246, the slash takes 246 to 255, and the points needed start there.
        draw_points(job_points(chr, job), 219, y);
        draw_cut(win, equ_job.para, SHEET::SLASH_X, SHEET::SLASH_Y, SHEET::DIGIT_W, SHEET::DIGIT_H, 246, y);
        draw_points(job_points_needed_for(chr, job), 255, y);
    }
}

void show_face(const uint8_t* chr) {
    SPR_DATA* s = equ_job.face;
    if (!s || !chr) return;
    // Hidden first, so that a face that cannot be set leaves no old picture on the screen.
    s->visible = 0;
    if (!equ_face_set(s, chr, own_kind(chr), kPanelX - 6, kPanelY + 31)) return;
    s->priority = kPriority + 1;
    s->visible = 1;
}

// Needs equ_job.para loaded, since the buttons are cut from it. Each row gets a button sprite, but
// only a row that can be clicked gets a cell in the window.
void list_open() {
    WAKU_WINDOW* w = equ_panel_window(equ_job.list, kJobRows, kPriority, "W_BTN", paint_panel);
    if (!w) return;
    const uint8_t* chr = equ_win_chr();
    const int32_t current = current_job(chr);
    int32_t index = 0;
    for (int32_t row = 0; row < kJobRows; row++) {
        const int32_t kind = equ_job_row_kind(chr, row);
        const bool choice = equ_job_row_choice(chr, row);
        const bool allowed = job_can_change_to(chr, kind);
        const int32_t bx = kButtonX, by = kButtonY + kRowStep * row;
        // Cells are numbered without gaps while rows may be skipped, so the cell carries its row
        // number along; idle_step reads it back as value1.
        if (choice && allowed) waku_add_cell(w, index++, row, kind, kButtonW, kButtonH, bx, by);
        SPR_DATA* s = spr_create();
        equ_job.buttons[row] = s;
        if (!s) continue;
        spr_set_texture(s, equ_job.para);
        // The order of the tests matters: row 0 keeps its own picture whatever the current job is.
        const int32_t sy = row == 0 ? SHEET::RETURN_Y : kind == current ? SHEET::CURRENT_Y : SHEET::BUTTON_Y;
        sprite_show_part(s, kPanelX + bx, kPanelY + by, SHEET::BUTTON_X, sy, kButtonW, kButtonH, kPriority);
        // A job that cannot be taken is greyed, except the current one, which keeps its full
        // colour although it cannot be clicked.
        if (!allowed && !(row > 0 && kind == current)) s->r = s->g = s->b = kGrey;
        if (row == 0 && !choice) s->visible = 0;
    }
    waku_items_end(w);
    waku_show(w);
}

void list_close() {
    etc_window_free(equ_job.list);
    for (SPR_DATA*& s : equ_job.buttons) free_sprite(s);
}

// Both callers return to kIdle and resume the hit areas before this, so the window is not torn
// down in the middle of a dialog.
void rebuild_window() {
    equ_win_term();
    equ_win_init();
}

void hover_band() {
    SPR_DATA* s = equ_job.hover;
    const HIT_DATA* it = equ_job.list && equ_job.list->hit ? hit_current_item(equ_job.list->hit) : nullptr;
    if (!s) return;
    s->visible = it ? 1 : 0;
    if (!it) return;
    s->x = it->x, s->y = it->y;
    s->w = s->src_w = it->w;
    s->h = s->src_h = it->h;
}

// Suspending the hit areas keeps further clicks off the page, so every path back to kIdle that
// follows a click has to resume them.
void idle_step() {
    equ_tab_hover();
    hover_band();
    const HIT_DATA* it = equ_job.list && equ_job.list->hit ? hit_current_item(equ_job.list->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return;
    se_play_sys_ok();
    equ_job.row = it->value1;
    job_sel = static_cast<uint32_t>(equ_job_row_kind(equ_win_chr(), it->value1));
    hit_suspend_all();
    equ_job_dialog = kAsk;
}

void ask_step() {
    const uint8_t* chr = equ_win_chr();
    const int32_t job = static_cast<int32_t>(job_sel);
    // No question for a job that already has a level, nor for the return to the own kind: neither
    // needs the first training.
    if (job_level(chr, job) != 0 || job == own_kind(chr)) {
        equ_job_dialog = kChange;
        return;
    }
    char first[256] = "最初のみ";
    std::strcat(first, row_name(chr, equ_job.row));
    std::strcat(first, "の基礎を叩き込むので");
    // The points needed are shown as the number of turns, so a job that needs 3 points asks for 3
    // turns.
    sjis_cat_num(first, job_points_needed_for(chr, job), 0);
    std::strcat(first, "ターン完了");
    yesno_open_chr(first, "するまで出撃できませんがよろしいですか？");
    equ_job_dialog = kAnswer;
}

void answer_step() {
    // A negative answer means that the player has not chosen yet, and the state stays for the next
    // frame. 0 goes on to the change, anything else goes back.
    const int32_t answer = equ_yesno_answer(false);
    if (answer >= 0) equ_job_dialog = answer == 0 ? kChange : kBack;
}

// The line of the information pop-up after a succession: who took over whose abilities and joined.
void heir_report(const char* old_name, const char* old_job, const char* new_name, const char* new_job) {
    char line[kInfoLineSize] = "";
    // Each part is cut to the room left in the line, so a long name shortens the end of the
    // sentence and does not run past the buffer.
    for (const char* part :
         {old_name, "（", old_job, "）の能力を", new_name, "（", new_job, "）が受け継いで仲間になった！"}) {
        const size_t used = std::strlen(line);
        text_copy_cut(line + used, sizeof line - used, part);
    }
    // The text is only prepared here; equ_job_update shows it once the new unit has finished
    // speaking.
    info_reset();
    info_set_title("");
    info_add_line(line);
}

// Tries the heir table first. When no entry applies, the character only speaks here, and
// job_change follows in kSpoken after the line has ended.
void change_step() {
    uint8_t* chr = equ_win_chr();
    const int32_t job = static_cast<int32_t>(job_sel), kind = own_kind(chr);
    for (const Heir& h : kHeirs) {
        if (kind != h.kind || job != h.job || chr_kind_is_hired(h.heir)) continue;
        char old_name[CHR::NAME_LEN + 1], old_job[64];
        // The old name and job are copied before the conversion: chr_name reuses its buffer for
        // the heir, and the character's job changes below.
        std::strcpy(old_name, chr_name(chr));
        const int32_t had = current_job(chr);
        std::strcpy(old_job, had ? job_name(had) : etc_kind_name(kind));
        const int32_t id = chr_convert(h.kind, h.heir);
        uint8_t* heir = id > 0 ? chr_get_by_id(id) : nullptr;
        // Without a new unit the loop is left and the ordinary change below takes over.
        if (!heir) break;
        job_change(chr);
        // The window has to point at the new unit before the rebuild that ends the dialog, or it
        // would show the old one again.
        equ_win_set_chr(heir);
        serifu_say_text(id, h.words);
        chr_list_build();
        se_play_single("SEID_PF_NAKAMA");
        heir_report(old_name, old_job, chr_name(heir), job_name(job));
        equ_job_dialog = h.state;
        return;
    }
    serifu_say(plat::rd_i32(chr, CHR::OFF_UNIT_ID), kSpeechJobChange);
    equ_job_dialog = kSpoken;
}

} // namespace

int32_t equ_job_row_kind(const uint8_t* chr, int32_t row) {
    if (row < 0 || row >= kJobRows) return 0;
    return row == 0 ? own_kind(chr) : kRowKinds[row];
}

// With no job taken, row 0 is no choice and the other fifteen are. With job 515, row 0 becomes one
// and row 2 stops being one. Whether the job is allowed is a separate test in list_open.
bool equ_job_row_choice(const uint8_t* chr, int32_t row) {
    const int32_t current = current_job(chr), kind = equ_job_row_kind(chr, row);
    if (row == 0) return current != 0 && current != kind;
    return kind != current;
}

void equ_job_enter() {
    // Entering twice would otherwise lose the sprites and images of the first time.
    equ_job_leave();
    equ_job.built = 1;
    equ_job.para = tex_load("CID_EQU_WIN_JOB_PARA");
    equ_job.ita = tex_load("CID_EQU_WIN_JOB_ITA");
    equ_tab_open();
    list_open();
    equ_job.face = spr_create();
    show_face(equ_win_chr());
    equ_job.hover = equ_hover_sprite(255, 255, 0, kHoverPriority);
}

void equ_job_leave() {
    if (!equ_job.built) return;
    // A dialog cut short leaves no question open and no group switched off.
    if (equ_job_dialog != kIdle) {
        yesno_close();
        if (hit_suspended) hit_resume_all();
        equ_job_dialog = kIdle;
    }
    // The sprites go before the textures they are cut from.
    list_close();
    free_sprite(equ_job.face);
    free_sprite(equ_job.hover);
    free_tex(equ_job.para);
    free_tex(equ_job.ita);
    equ_job.built = 0;
}

void equ_job_update() {
    if (!equ_job.built) return;
    switch (equ_job_dialog) {
    case kIdle:
        idle_step();
        break;
    case kAsk:
        ask_step();
        break;
    case kAnswer:
        answer_step();
        break;
    case kBack:
        equ_job_dialog = kIdle;
        hit_resume_all();
        break;
    case kChange:
        change_step();
        break;
    case kSpoken:
        // The job changes only after the line has been spoken, so until then the page still shows
        // the old job.
        if (serifu_active()) break;
        equ_job_dialog = kIdle;
        job_change(equ_win_chr());
        hit_resume_all();
        rebuild_window();
        break;
    case kFirstHeir:
    case kSecondHeir:
        if (serifu_active()) break;
        se_stop_single();
        info_show();
        equ_job_dialog = equ_job_dialog == kFirstHeir ? kFirstShown : kSecondShown;
        break;
    case kFirstShown:
    case kSecondShown:
        if (!(key_trg & KEY_CONFIRM)) break;
        info_close();
        equ_job_dialog = kIdle;
        hit_resume_all();
        rebuild_window();
        break;
    default:
        equ_job_dialog = kIdle;
        break;
    }
}

// hover_band runs only from idle_step, so without this the band would stay on the clicked row
// during a dialog.
void equ_job_upkeep() {
    // The band follows the pointer only while the page takes input.
    if (equ_job_dialog != kIdle && equ_job.hover) equ_job.hover->visible = 0;
}
