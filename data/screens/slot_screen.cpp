/*
 * Reads a summary of each slot file into a table, shows it a page at a time and turns the player's
 * choice into a slot number. To read a summary, the file is loaded into the work buffer, the
 * global block pointers are lent to it, and they are bound back afterwards. The list window is
 * rebuilt from the table on each scroll, while its scroll bar lives on. The per-frame update runs
 * a small state machine: the list, then, for saving over an existing file, a question that leads
 * to the result or back to the list.
 */
#include "data/screens/slot_screen.hpp"

#include <algorithm>
#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save/slot_check.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/log.hpp"
#include "shell/common/savefile.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/seen_merge.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Indexed by slot number, so entry 0 stays blank.
SLOT_INFO slot_info_tbl[kSlotInfoCount];
SLOT_SCREEN slot_screen;

const TITLE_MENU_LABEL title_menu_text_tbl[4] = {
    {0, "冒険を始める"},
    {1, "冒険の書を作成する"},
    {5, "あるばむ"},
    {8, "でんげんをきる"},
};

namespace {

constexpr int32_t kSlots = 99;
// Both ends count, which makes 1200 unit slots.
constexpr int32_t kCompanionFirst = 245, kCompanionLast = 1444;
constexpr int32_t kRowH = 20;

SLOT_SCREEN& ss = slot_screen;

// Counts in whatever block is bound, so save_slot_info_read points game_para and sys_para at the
// slot's block before calling it.
uint32_t companions_of_bound_game() {
    uint32_t n = 0;
    for (int32_t slot = kCompanionFirst; slot <= kCompanionLast; slot++) {
        const uint8_t* unit = chr_get_by_slot(slot);
        if (unit && plat::rd_u32(unit, CHR::OFF_IN_USE) != 0 && plat::rd_u32(unit, CHR::OFF_ROLE) == CHR::ROLE_PLAYER)
            n++;
    }
    return n;
}

// One column of a row: text at x from the text origin, squeezed to `fit` pixels unless 0.
void column(WAKU_WINDOW* w, int32_t x, int32_t y, const char* text, int32_t fit = 0) {
    if (fit) waku_text_fit_on(fit);
    waku_print(w, w->margin_l + x, y, text);
    if (fit) waku_text_fit_off();
}

void print_row(WAKU_WINDOW* w, int32_t slot, int32_t y) {
    const SLOT_INFO& e = slot_info_tbl[slot];
    const bool shown = e.has_file && !e.damaged;
    // One buffer serves all columns. The sjis_cat calls append, so it is emptied or given a new
    // prefix before each use.
    char t[64] = "";
    sjis_cat_num(t, slot, 2);
    std::strcat(t, "：");
    column(w, 20, y, t);
    column(w, 80, y, shown ? e.hero_name : e.damaged ? "こわれています" : "－－－－－－", 120);
    column(w, 220, y, "冒険⑳：");
    t[0] = 0;
    // The level is unsigned; limiting it before the cast keeps a huge value from a file from
    // turning negative.
    if (shown) sjis_cat_num64(t, static_cast<int64_t>(std::min<uint64_t>(e.level, INT64_MAX)), 4);
    column(w, 300, y, shown ? t : "－－－－", 80);
    std::strcpy(t, "仲間：");
    if (shown)
        sjis_cat_num(t, static_cast<int32_t>(std::min<uint32_t>(e.companions, 999)), 3);
    else
        std::strcat(t, "－－－");
    std::strcat(t, "人");
    column(w, 400, y, t);
    column(w, 560, y, "プレイ時間");
    t[0] = 0;
    if (shown) sjis_cat_num(t, static_cast<int32_t>(std::min<uint32_t>(e.hours, 999)), 3);
    column(w, 680, y, shown ? t : "－－－", 60);
    column(w, 740, y, "：");
    t[0] = 0;
    if (shown) sjis_cat_num2(t, static_cast<int32_t>(std::min<uint32_t>(e.minutes, 99)));
    column(w, 760, y, shown ? t : "－－", 40);
    // The star starts at level 101; level 100 doesn't get it.
    if (shown && e.level > 100) column(w, 800, y, "★");
}

// The slot file's header and length describe a block, checked without telling the player: the list shows a
// damaged file as unusable instead.
bool slot_file_sound(int32_t slot) {
    // Zeroed because a file shorter than the header fills just part of it.
    uint8_t head[SAVE::HEAD_SIZE] = {};
    uint64_t length = 0;
    if (file_load(savefile_path(slot), head, sizeof(head), &length) <= 0) return false;
    if (const char* why = slot_file_fault(head, length)) {
        log_txt_printf("save_slot_info_read %s : %s\n", savefile_path(slot), why);
        return false;
    }
    return true;
}

// A slot holding a game that can be loaded.
bool loadable(int32_t slot) {
    // The range test comes first, as it protects the table lookups after it.
    return slot >= 1 && slot <= kSlots && slot_info_tbl[slot].has_file && !slot_info_tbl[slot].damaged;
}

} // namespace

void save_slot_info_read(int32_t slot, SLOT_INFO* e) {
    if (!e || e->built) return;
    *e = SLOT_INFO{};
    // Set before the file is looked at, so an empty or damaged slot isn't read again either until
    // the table is cleared.
    e->built = 1;
    if (save_slot_exists(slot)) {
        e->has_file = 1;
        // The work buffer takes the file so that the game in the main buffer survives. Its address
        // must be fetched before switching back, because savefile_buffer answers for the selected
        // buffer.
        savefile_use_work();
        // The quiet check comes first because save_slot_read opens a message box for a faulty
        // header, which would otherwise appear for each damaged slot in the list.
        const int32_t got = slot_file_sound(slot) ? save_slot_read(slot) : kSaveReadRefused;
        uint8_t* block = savefile_buffer();
        savefile_use_main();
        if (got == kSaveReadOk && block) {
            // The pointers are lent to the slot's block for the reads below; the companion count
            // needs them too. They go back through save_bind_plain, since save_bind would also
            // refill the working maps and quests.
            game_para = block;
            sys_para = block + SAVE::OFF_SYS_PARA;
            e->hours = plat::rd_u32(sys_para, SP::OFF_PLAY_HOURS);
            e->minutes = plat::rd_u32(sys_para, SP::OFF_PLAY_MINUTES);
            // A name without its zero byte is cut.
            std::memcpy(e->hero_name, sys_para + SP::OFF_HERO_NAME, sizeof(e->hero_name) - 1);
            e->level = plat::rd_u64(sys_para, SP::OFF_ADVENTURE_LEVEL);
            e->companions = companions_of_bound_game();
            // Has to run while the slot's block is still bound.
            sys_save_merge_seen();
            // Bound as before. Only a slot that was looked into rebinds: binding the fallback block costs a pass
            // over 37 MB, 99 of them for a list without a current slot.
            save_bind_plain();
        } else {
            e->damaged = 1;
        }
    }
}

void save_slot_info_read_all() {
    // Also resets the built marks; without that each call in the loop would return at once and old
    // summaries would stay after a save.
    std::memset(static_cast<void*>(slot_info_tbl), 0, sizeof(slot_info_tbl));
    for (int32_t s = 1; s <= kSlots; s++) save_slot_info_read(s, &slot_info_tbl[s]);
}

void save_slot_info_all() {
    save_slot_info_read_all();
}

void title_menu_build() {
    save_slot_info_read_all();
    waku_hide(ss.title_menu);
    waku_destroy(ss.title_menu);
    WAKU_WINDOW* w = waku_create();
    ss.title_menu = w;
    if (!w) return;
    waku_layout_grid(w, 20, 1, 4, 0, 0, 10);
    waku_text_alloc(w, 1152);
    waku_text_reset(w);
    waku_set_pos(w, 32, 32);
    waku_set_priority(w, 196);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    for (int32_t i = 0; i < 4; i++) {
        const int32_t y = w->margin_t + kRowH * i;
        waku_text_put_fit180(w, w->margin_l + 20, y, title_menu_text_tbl[i].label);
        waku_add_cell(w, i, title_menu_text_tbl[i].value, 1, 200, kRowH, w->margin_l, y);
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

void save_slot_win_free() {
    waku_destroy(ss.title_menu);
    ss.title_menu = nullptr;
    yesno_close();
}

// Also resets the state to the list and forgets the chosen slot, so it serves both to open the
// screen and to redraw it.
void save_slot_list_build(int32_t mode) {
    ss.mode = mode;
    // The bar is kept across rebuilds, because its position decides first_row after a scroll.
    if (!ss.bar) title_slot_bar();
    waku_destroy(ss.list);
    WAKU_WINDOW* w = waku_create();
    ss.list = w;
    ss.state = kSlotList;
    ss.chosen = 0;
    if (!w) return;
    waku_layout_grid(w, 20, 1, kSlotPageRows, 0, 0, 43);
    waku_text_alloc(w, 63360);
    waku_text_reset(w);
    waku_set_pos(w, 256, 32);
    waku_set_priority(w, 167);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    if (w->hit) w->hit->wrap_columns = w->hit->wrap_rows = 0; // the cursor stops at the page's edges
    for (int32_t r = 0; r < kSlotPageRows; r++) {
        // Rows count from slot 1: first_row 0 shows slots 1 to 30, and 69 shows 70 to 99.
        const int32_t s = ss.first_row + 1 + r;
        const int32_t y = w->margin_t + kRowH * r;
        // The clamp keeps the lookup inside the table should first_row be out of range.
        const SLOT_INFO& e = slot_info_tbl[std::clamp(s, 0, kSlotInfoCount - 1)];
        waku_add_cell_ex(w, r, s, static_cast<int32_t>(e.has_file), 0, 860, kRowH, w->margin_l, y);
        const bool current = s == save_slot_get();
        // Rows are dimmed in load mode only, as an empty or damaged slot can still be saved into.
        const bool dim = mode == kSlotLoad && !loadable(s);
        const uint8_t v = dim ? 127 : 255;
        // The current slot stands out by its third colour component being 0; dimming halves the
        // others.
        waku_text_color(v, v, current ? 0 : v, 255);
        print_row(w, std::clamp(s, 0, kSlotInfoCount - 1), y);
        waku_text_color_reset();
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

void save_slot_list_redraw(int32_t mode) {
    save_slot_list_build(mode);
    if (key_kbd_mode == 1 && ss.list) {
        hit_select_by_value(ss.list->hit, save_slot_get());
        hit_focus(ss.list->hit);
    }
}

void save_slot_list_free() {
    waku_destroy(ss.list);
    ss.list = nullptr;
    bar_free(ss.bar);
    // Cleared so that the next save_slot_list_build asks for a new bar.
    ss.bar = nullptr;
}

// The list state takes scrolling first, then cancel, then confirm. Loading finishes within that
// state; saving returns an empty slot at once but passes through kSlotAsk and kSlotAsking when a
// file exists. The caller does the writing after a slot is returned.
int32_t save_slot_screen_update() {
    switch (ss.state) {
    case kSlotList: {
        if (ss.list) {
            const int32_t scroll = waku_scroll_input(ss.list, ss.bar, 0, 1024, 10, &ss.first_row, 1);
            if (scroll == 1) {
                const bool moving = (key_hold & KEY_MOUSE_MOVE) != 0;
                if (!moving || ss.scroll_toggle == 0) se_play(SEID_SYS_OK);
                // While the mouse moves the toggle goes 0, 1, 0, so the first report sounds and
                // the second is silent. Any other scroll sounds each time and resets it.
                ss.scroll_toggle = moving ? ss.scroll_toggle ^ 1 : 0;
                // Taken before the redraw, which destroys this window and its hit area and, with
                // the keys in use, puts the cursor on the current slot. Restoring it keeps the
                // cursor on the same row of the page.
                const int32_t kept = ss.list->hit ? ss.list->hit->current : -1;
                if (ss.bar) ss.first_row = ss.bar->position;
                save_slot_list_redraw(ss.mode);
                if (key_kbd_mode == 1 && ss.list && ss.list->hit) {
                    ss.list->hit->current = kept;
                    hit_focus(ss.list->hit);
                }
                return 0;
            }
            if (scroll != 0 || (ss.bar && ss.bar->dragging)) return 0;
        }
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_OK);
            return -1;
        }
        const HIT_DATA* it = ss.list ? hit_current_item(ss.list->hit) : nullptr;
        if (!it || !(key_trg & KEY_CONFIRM)) return 0;
        const int32_t s = it->value1;
        if (ss.mode == kSlotLoad) {
            if (!loadable(s)) {
                se_play(SEID_SYS_ERR);
                return 0;
            }
            // Input stays off once a slot is taken; the ways back to the list below switch it on
            // again.
            waku_input_off(ss.list);
            se_play(SEID_SYS_OK);
            const int32_t before = save_slot_get();
            // save_slot_load reads the current slot, so this must be set first and put back if the
            // file is refused.
            save_slot_set(s);
            if (save_slot_load() == kSaveReadRefused) {
                // Damaged since its summary was read: the player has been told; the game in play stays.
                save_slot_set(before);
                slot_info_tbl[s].damaged = 1;
                waku_input_on(ss.list);
                return 0;
            }
            ss.chosen = s;
            save_last_slot_set(s);
            return s;
        }
        ss.chosen = s;
        waku_input_off(ss.list);
        se_play(SEID_SYS_OK);
        // A damaged file still counts as a file here, so it is asked about before being
        // overwritten.
        if (!slot_info_tbl[std::clamp(s, 0, kSlotInfoCount - 1)].has_file) return s;
        ss.state = kSlotAsk;
        return 0;
    }
    case kSlotAsk:
        // Opened one call after the row was confirmed and answered in a later one, so the press
        // that chose the row doesn't answer the question too.
        yesno_open("上書きしてよろしいですか？");
        ss.state = kSlotAsking;
        return 0;
    case kSlotAsking: {
        // Cancel leaves the whole screen, while answering no returns to the list.
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_OK);
            yesno_close();
            return -1;
        }
        const HIT_DATA* it = yesno_window ? hit_current_item(yesno_window->hit) : nullptr;
        if (!it || !(key_trg & KEY_CONFIRM)) return 0;
        se_play(SEID_SYS_OK);
        const bool yes = it->value2 != 0; // the window's items go with it
        yesno_close();
        if (yes) return ss.chosen;
        // The list window still exists behind the question, so it just needs its input back.
        waku_input_on(ss.list);
        ss.state = kSlotList;
        return 0;
    }
    default:
        return 0;
    }
}
