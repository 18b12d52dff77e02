// The character detail window's frame: opening and closing, the shown character and its override, the page tab
// bar, the background picture and the image set the pages share.
#include "mainscene/equ_win.hpp"

#include <initializer_list>

#include "battle/scene/btl_scene_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/unit_rules.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/equ_chr.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_job.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Manages the frame shared by the equipment, job and parameter pages: the shown character, the
// background, the tab bar and the common images. Opening stores character and page, and
// equ_win_init then puts up the picture and enters that page; equ_win_term leaves all three pages
// and clears the override. Each frame equ_win_update looks at a tab click first, then at a changed
// override, and only then runs the page, so a rebuild ends the frame. Changing page or character
// goes through a full teardown and a new start.
EQU_WIN equ_win;
EQU_WIN_TEX equ_win_tex;
uint8_t* party_sel_unit = nullptr;
uint32_t cur_item_handle = 0;
uint32_t forge_sel_handle = 0;
uint32_t item_use_count = 1;
uint32_t skill_sel_id = 0;
uint32_t job_sel = 0;
int32_t party_state_words[2] = {};

namespace {

constexpr int32_t kBgX = 916, kBgY = 2, kBgPriority = 18;
constexpr int32_t kPanelW = 364, kPanelH = 718;
// The tabs touch: each starts 61 pixels, one tab width, after the one before.
constexpr int32_t kTabX[3] = {922, 983, 1044};
constexpr int32_t kTabY = 6, kTabW = 61, kTabH = 22;
constexpr int32_t kTabPriority = 48, kTabHoverPriority = 50;

TEX_DATA* page_picture() {
    const uint8_t* chr = equ_win_chr();
    switch (equ_win.page) {
    case kEquPageSoubi:
        // Without a character the monster picture is used.
        return chr && kind_is_human(plat::rd_i32(chr, CHR::OFF_KIND)) ? equ_win_tex.soubi_human
                                                                      : equ_win_tex.soubi_monster;
    case kEquPageJob:
        return equ_win_tex.job;
    default:
        return equ_para_view ? equ_win_tex.para2b : equ_win_tex.para2;
    }
}

void enter_page() {
    switch (equ_win.page) {
    case kEquPageSoubi:
        return equ_soubi_enter();
    case kEquPageJob:
        return equ_job_enter();
    default:
        return equ_chr_enter();
    }
}

void load(TEX_DATA*& slot, const char* label) {
    // Dropping the old texture first lets equ_win_tex_load run again over loaded slots.
    tex_release(slot);
    slot = tex_load(label);
}

void release(TEX_DATA*& slot) {
    tex_release(slot);
    slot = nullptr;
}

// The page of the tab under the pointer, -1 none.
int32_t tab_current() {
    if (!equ_win.tab || !equ_win.tab->hit) return -1;
    const HIT_DATA* it = hit_current_item(equ_win.tab->hit);
    // The tab's value is its page number, as equ_tab_open stored it.
    return it ? it->value1 : -1;
}

} // namespace

// Does not tear anything down itself; the three wrappers below call equ_win_term first. Clearing
// the override makes the given character the one shown.
void equ_win_open(uint8_t* chr, int32_t page) {
    party_sel_unit = chr;
    equ_win.shown = equ_win.pending = nullptr;
    equ_win.page = page;
    equ_win_init();
}

void equ_win_open_soubi(uint8_t* chr) {
    equ_win_term();
    equ_win_open(chr, kEquPageSoubi);
}
void equ_win_open_job(uint8_t* chr) {
    equ_win_term();
    equ_win_open(chr, kEquPageJob);
}
void equ_win_open_chr(uint8_t* chr) {
    equ_win_term();
    equ_win_open(chr, kEquPageChr);
}

void equ_win_close() {
    equ_win_term();
}

bool equ_win_is_open() {
    return equ_win.open != 0;
}

// The override wins over the selected character while it is set.
uint8_t* equ_win_chr() {
    return equ_win.shown ? equ_win.shown : party_sel_unit;
}

void equ_win_set_chr(uint8_t* chr) {
    party_sel_unit = chr;
}

// Only notes the wish; equ_win_update carries it out later. Null takes the override away and
// brings back the selected character. Ignored while the window is closed.
void equ_win_set_pending(uint8_t* chr) {
    if (equ_win.open) equ_win.pending = chr;
}

void equ_win_refresh() {
    if (!equ_win.open) return;
    const int32_t page = equ_win.page;
    // Read before the teardown clears the override. The reopening stores it as the selected
    // character, so one shown by override becomes the selection.
    uint8_t* chr = equ_win_chr();
    equ_forge_reset();
    equ_soubi_leave();
    if (page == kEquPageSoubi)
        equ_win_open_soubi(chr);
    else if (page == kEquPageJob)
        equ_win_open_job(chr);
    else
        equ_win_open_chr(chr);
}

// An open job dialog counts as 1; otherwise the drag state itself is the answer.
int32_t equ_win_busy() {
    if (equ_win.page == kEquPageJob && equ_job_dialog != 0) return 1;
    return equ_win.drag;
}

void equ_win_init() {
    // Every start begins in the normal layout. This has to precede enter_page, since the equipment
    // page chooses its buttons, titles and rows by this flag.
    equ_win.forge_mode = 0;
    equ_win.open = 1;
    spr_release(equ_win.bg);
    equ_win.bg = spr_create();
    if (SPR_DATA* s = equ_win.bg) {
        spr_set_texture(s, page_picture());
        spr_fit_texture(s);
        s->x = kBgX, s->y = kBgY;
        s->priority = kBgPriority;
        s->r = s->g = s->b = s->a = 255;
        s->visible = 1;
    }
    enter_page();
}

// Leaves every page, whichever was shown. The page number is kept, which lets equ_win_update start
// the same page again after a change of character.
void equ_win_term() {
    equ_win.open = 0;
    btl_ui_hide_indicator = 0;
    equ_soubi_leave();
    equ_job_leave();
    equ_chr_leave();
    equ_forge_reset();
    equ_tab_close();
    equ_win.shown = equ_win.pending = nullptr;
    spr_release(equ_win.bg);
    equ_win.bg = nullptr;
}

void equ_win_update() {
    if (!equ_win.open) return;
    const int32_t tab = tab_current();
    if (tab >= 0 && (key_trg & KEY_CONFIRM)) {
        // A confirm on the current tab ends the frame here, so the page beneath does not act on
        // the same key press.
        if (tab == equ_win.page) return;
        if (tab == kEquPageJob && !siro_jobchange_usable()) {
            se_play_sys_err();
            return;
        }
        se_play_sys_ok();
        equ_win_term();
        // Set between teardown and start: the new picture and page are both chosen from it.
        equ_win.page = tab;
        equ_win_init();
        return;
    }
    if (equ_win.pending != equ_win.shown) {
        // The override survives the rebuild: the teardown clears both words.
        uint8_t* next = equ_win.pending;
        equ_win_term();
        // Both words get the same value, or the comparison above would rebuild the window again on
        // every frame.
        equ_win.shown = equ_win.pending = next;
        equ_win_init();
        return;
    }
    switch (equ_win.page) {
    case kEquPageSoubi:
        equ_soubi_update();
        // The update may have closed the window or switched the page, so both are checked again
        // before the upkeep.
        if (equ_win.open && equ_win.page == kEquPageSoubi) equ_soubi_upkeep();
        break;
    case kEquPageJob:
        equ_job_update();
        equ_job_upkeep();
        break;
    default:
        equ_chr_update();
        equ_chr_upkeep();
        break;
    }
}

void equ_win_tex_load() {
    EQU_WIN_TEX& t = equ_win_tex;
    load(t.title[0], "CID_EQU_WIN_SOUBI_ITEM");
    load(t.title[1], "CID_EQU_WIN_SOUBI_SKL");
    load(t.title[2], "CID_EQU_WIN_SOUBI_DOUGU");
    load(t.skl_mask_bg[0], "CID_EQU_SKL_MASK_BG_0");
    load(t.skl_mask_bg[1], "CID_EQU_SKL_MASK_BG_1");
    load(t.skl_mask_bg[2], "CID_EQU_SKL_MASK_BG_2");
    load(t.skl_mask_bg[3], "CID_EQU_SKL_MASK_BG_3");
    load(t.sort_mask_bg[0], "CID_EQU_SOUBI_MASK_BG_0");
    load(t.sort_mask_bg[1], "CID_EQU_SOUBI_MASK_BG_1");
    // The difficulty is read once, at load time. After a change the old equipment pictures stay
    // until this function runs again.
    const bool hard = diff_is_hard_any();
    load(t.soubi_human, hard ? "CID_EQU_WIN_SOUBI_XA" : "CID_EQU_WIN_SOUBI_A");
    load(t.soubi_monster, hard ? "CID_EQU_WIN_SOUBI_XB" : "CID_EQU_WIN_SOUBI_B");
    load(t.job, "CID_EQU_WIN_JOB");
    load(t.para2, "CID_EQU_WIN_PARA2");
    load(t.para2b, "CID_EQU_WIN_PARA2B");
    load(t.para2_moji, "CID_EQU_WIN_PARA2_MOJI");
}

void equ_win_tex_release() {
    EQU_WIN_TEX& t = equ_win_tex;
    for (TEX_DATA*& s : t.title) release(s);
    for (TEX_DATA*& s : t.skl_mask_bg) release(s);
    for (TEX_DATA*& s : t.sort_mask_bg) release(s);
    for (TEX_DATA** s : {&t.soubi_human, &t.soubi_monster, &t.job, &t.para2, &t.para2b, &t.para2_moji}) release(*s);
}

void equ_tab_open() {
    equ_tab_close();
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    equ_win.tab = w;
    w->cursor_off = 1;
    waku_layout_grid(w, 16, 3, 1, 0, 0, 6);
    waku_frame_off(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, kTabPriority);
    waku_items_begin(w);
    waku_grid_begin(w, "W_DROP");
    const uint8_t* chr = equ_win_chr();
    for (int32_t page = 0; page < 3; page++) {
        // A missing job tab leaves a gap, as the position comes from the page number; the third
        // tab does not move up.
        if (page == kEquPageJob && !siro_jobchange_usable()) continue;
        // The window sits at (0, 0), so cell positions are screen coordinates, and equ_tab_hover
        // can copy them to the hover sprite unchanged.
        waku_add_cell(w, page, page, 0, kTabW, kTabH, kTabX[page], kTabY);
        // The cell just added is the last of the group. The job tab stays in place but is disabled
        // when this character may not change jobs.
        if (page == kEquPageJob && w->hit && w->hit->count > 0)
            w->hit->items[w->hit->count - 1].enabled = job_change_allowed(chr) ? 1 : 0;
    }
    waku_items_end(w);
    waku_show(w);
    equ_win.tab_hover = equ_hover_sprite(255, 255, 0, kTabHoverPriority);
}

// Makes a half-transparent band that starts hidden. The caller owns it and gives it position and
// size once something lies under the pointer.
SPR_DATA* equ_hover_sprite(uint8_t r, uint8_t g, uint8_t b, int32_t priority) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    s->r = r, s->g = g, s->b = b, s->a = 128;
    s->priority = priority;
    s->visible = 0;
    return s;
}

// On false the sprite has not been touched. On true the texture, cut, size and position are set,
// while priority and visibility are left to the caller.
bool equ_face_set(SPR_DATA* s, const uint8_t* chr, int32_t kind, int32_t x, int32_t y) {
    if (!s || !chr) return false;
    // A character with the egg mark shows the egg's picture in place of its own kind.
    const CHR_GFX* g = chr_gfx_get(plat::rd_u32(chr, CHR::OFF_EGG_MARK) ? kEquEggKind : kind);
    TEX_DATA* face = g ? g->main : nullptr;
    if (!face) return false;
    spr_set_texture(s, face);
    s->src_x = s->src_y = 0;
    s->src_w = face->width, s->src_h = face->height;
    // The whole picture is fitted into a square, whatever its own proportions.
    s->w = s->h = kEquFaceSize;
    s->x = x, s->y = y;
    return true;
}

// Frees the window in the slot and returns a new one with its grid still open. The caller adds its
// cells and then calls waku_items_end and waku_show, as equ_main_open does.
WAKU_WINDOW* equ_panel_window(WAKU_WINDOW*& slot, int32_t columns, int32_t priority, const char* grid,
                              void (*paint)(WIN_DATA*, WAKU_WINDOW*)) {
    etc_window_free(slot);
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    slot = w;
    w->cursor_off = 1;
    waku_set_width(w, kPanelW);
    waku_set_height(w, kPanelH);
    waku_layout_grid(w, 16, columns, 1, 0, 0, 4);
    waku_text_alloc(w, 64);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, kBgX, kBgY);
    waku_set_priority(w, priority);
    w->draw_after = paint;
    waku_items_begin(w);
    waku_grid_begin(w, grid);
    return w;
}

// Gives 0 for yes, 1 for no and -1 while there is no answer. Cancel counts as no and is tested
// first, so it wins when both keys arrive together.
int32_t equ_yesno_answer(bool rising_yes) {
    int32_t answer = -1;
    if (key_trg & KEY_CANCEL) {
        answer = 1;
    } else if (key_trg & KEY_CONFIRM) {
        const HIT_DATA* it = yesno_window ? hit_current_item(yesno_window->hit) : nullptr;
        // A confirm beside the entries is no answer; the question stays open.
        if (!it) return -1;
        answer = it->value1 == 0 ? 0 : 1;
    } else {
        return -1;
    }
    if (answer == 0 && rising_yes)
        se_play_agari();
    else
        se_play(SEID_SYS_OK);
    // The question is gone once an answer is returned, so the caller must act on it in that same
    // call.
    yesno_close();
    return answer;
}

void equ_tab_close() {
    etc_window_free(equ_win.tab);
    spr_release(equ_win.tab_hover);
    equ_win.tab_hover = nullptr;
}

// Fits the band to the tab under the pointer, or hides it when there is none.
void equ_tab_hover() {
    SPR_DATA* s = equ_win.tab_hover;
    if (!s) return;
    const HIT_DATA* it = equ_win.tab && equ_win.tab->hit ? hit_current_item(equ_win.tab->hit) : nullptr;
    s->visible = it ? 1 : 0;
    if (!it) return;
    s->x = it->x, s->y = it->y;
    s->w = s->src_w = it->w;
    s->h = s->src_h = it->h;
}
