// Using stat-raising items from the equipment page: the question with its count, the count window, the use on the
// shown character and its report, and taking the used items out of the bag.
#include <cstring>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_services.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/waku_window.hpp"

// Runs the dialog for using stat-raising items as a state machine that advances at most one state
// per call. It asks the question, optionally lets the player pick another amount, applies the
// items, shows the report and finally takes them from the bag. equ_use_step drives it through
// equ_soubi_dialog: the start value resets equ_use and looks up the item, and the run value calls
// equ_use_update until it returns something other than 0. The chosen amount is kept in the global
// item_use_count, which the windows display and the count window changes.
EQU_USE equ_use;

namespace {

enum UseState : int32_t {
    kAsk = 0,
    kAnswer = 10,
    kEnd = 20,
    kApply = 30,
    kReport = 35,
    kCount = 100,
    kTake = 1000,
};
enum PageState : int32_t { kPageStart = 100, kPageRun = 110 };

// The item that apply_step treats apart: it leaves the bag at once and brings up no report.
constexpr int32_t kRestEnd = 1902;
// Values carried by the question's three entries, read back in answer_step.
constexpr int32_t kRowYes = 0, kRowNo = 1, kRowCount = 2;
constexpr int32_t kAmounts[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 100};
constexpr int32_t kCountRows = 17, kCountBack = 16;

void cat_num(char* buf, int64_t v) {
    sjis_cat_num64(buf, v, 0);
}

const char* item_label() {
    return bag_item_name(cur_item_handle);
}

bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
bool cancelled() {
    return (key_trg & KEY_CANCEL) != 0;
}

const HIT_DATA* current(WAKU_WINDOW* w) {
    return w && w->hit ? hit_current_item(w->hit) : nullptr;
}

// A titled menu window of font 20 and one column, its items begun; kept in `slot` (the old one destroyed first).
WAKU_WINDOW* begin_window(WAKU_WINDOW*& slot, int32_t rows, int32_t chars, int32_t buffer, const char* title, int32_t x,
                          int32_t y, int32_t priority) {
    etc_window_free(slot);
    WAKU_WINDOW* w = waku_create();
    if (!w) return nullptr;
    // The slot is filled only once creation has succeeded. The caller gets the window with its
    // items begun and must finish it with show().
    slot = w;
    waku_layout_grid(w, 20, 1, rows, 0, 0, chars);
    waku_text_alloc(w, buffer);
    waku_text_reset(w);
    waku_set_title(w, title);
    waku_set_pos(w, x, y);
    waku_set_priority(w, priority);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    return w;
}

void show(WAKU_WINDOW* w) {
    waku_items_end(w);
    waku_show(w);
    if (key_kbd_mode == 1) hit_focus(w->hit);
}

void open_question() {
    char title[512];
    // The name is cut to 300 so the count and the question text appended below still fit the
    // 512-byte buffer.
    text_copy_cut(title, 300, item_label());
    std::strcat(title, "を");
    cat_num(title, item_use_count);
    std::strcat(title, "コ");
    std::strcat(title, "　消費してよろしいですか？");
    char change[128] = "個数を変更する（";
    cat_num(change, item_use_count);
    std::strcat(change, "／");
    cat_num(change, equ_use.held);
    std::strcat(change, "）");
    // Takes two bytes per character to get the title's width, then centres the window on 64
    // columns of 20 pixels. A 40-byte title gives 20 characters and x = 44 * 20 / 2 - 20 = 420.
    const int32_t chars = static_cast<int32_t>(std::strlen(title) / 2);
    WAKU_WINDOW* w = begin_window(equ_use.question, 3, chars, 4608, title, (64 - chars) * 20 / 2 - 20, 200, 174);
    if (!w) return;
    waku_text_color_reset();
    waku_add_item(w, 0, kRowYes, 0, "はい");
    waku_add_item(w, 1, kRowNo, 0, "いいえ");
    waku_add_item(w, 2, kRowCount, 0, change);
    show(w);
}

// The amounts to choose from; those above the number held are dark and refuse the choice (second value 0).
void open_count() {
    char title[512];
    text_copy_cut(title, 300, item_label());
    std::strcat(title, "　");
    cat_num(title, item_use_count);
    std::strcat(title, "コ　");
    WAKU_WINDOW* w = begin_window(equ_use.count, kCountRows, 23, 18432, title, 393, 18, 178);
    if (!w) return;
    auto add = [&](int32_t row, int32_t amount, const char* text) {
        // The first value is the amount and the second says whether it may be chosen; count_step
        // tests the second.
        const bool allowed = amount <= equ_use.held;
        if (allowed)
            waku_text_color_reset();
        else
            waku_text_color(96, 96, 96, 255);
        waku_add_item(w, row, amount, allowed ? 1 : 0, text);
    };
    for (int32_t i = 0; i < 15; i++) {
        char text[64] = "";
        cat_num(text, kAmounts[i]);
        std::strcat(text, "コ");
        std::strcat(text, "にする,");
        add(i, kAmounts[i], text);
    }
    char all[64] = "全て（";
    cat_num(all, equ_use.held);
    std::strcat(all, "コ）");
    std::strcat(all, "にする,");
    // Rows 0 to 14 are the fixed amounts, row 15 is all and row 16 goes back, which makes
    // kCountRows 17. With none held this row carries 0 and so acts like the back row.
    add(15, equ_use.held, all);
    waku_text_color_reset();
    // Amount 0 is what count_step recognises as going back.
    waku_add_item(w, kCountBack, 0, 1, "戻る");
    show(w);
}

// The question was only switched off, not destroyed, so it can take input again with its old
// amount.
void back_to_question() {
    etc_window_free(equ_use.count);
    waku_input_on(equ_use.question);
    equ_use.state = kAnswer;
}

void answer_step() {
    if (cancelled()) {
        se_play(SEID_SYS_OK);
        equ_use.state = kEnd;
        return;
    }
    // A confirm with no entry under the pointer changes nothing, and the question stays open.
    const HIT_DATA* it = confirmed() ? current(equ_use.question) : nullptr;
    if (!it) return;
    switch (it->value1) {
    case kRowCount:
        waku_input_off(equ_use.question);
        open_count();
        equ_use.state = kCount;
        break;
    case kRowNo:
        se_play_sys_ok();
        equ_use.state = kEnd;
        break;
    // Yes arrives here. Nothing is used yet; that happens in the next call, through kApply.
    default:
        se_play_sys_ok();
        waku_input_off(equ_use.question);
        equ_use.state = kApply;
        break;
    }
}

void count_step() {
    if (cancelled()) return back_to_question();
    const HIT_DATA* it = confirmed() ? current(equ_use.count) : nullptr;
    if (!it) return;
    if (it->value1 == 0) return back_to_question();
    // A dark amount makes a sound but leaves the count window open for another choice.
    if (it->value2 == 0) {
        se_play(SEID_SYS_OK);
        return;
    }
    item_use_count = static_cast<uint32_t>(it->value1);
    etc_window_free(equ_use.count);
    // The amount is part of the title and of the third entry, so the question is built anew
    // instead of switched back on.
    open_question();
    equ_use.state = kAnswer;
}

// An empty report means failure and plays the error sound. Otherwise the number used is kept and
// the items stay in the bag until the report is confirmed.
void apply_step() {
    char report[kItemMessageCap] = "";
    const int32_t used = item_use_stat_up(report);
    if (equ_use.item == kRestEnd && used > 0) {
        // The rest's end has played its healing sound already.
        bag_remove(bag_handle_of_item(kRestEnd));
        equ_use.state = kEnd;
    } else if (report[0]) {
        se_play_agari();
        equ_use.consumed = used;
        info_reset();
        info_set_title("");
        info_add_line(report);
        info_show();
        equ_use.state = kReport;
    } else {
        se_play_sys_err();
        equ_use.state = kEnd;
    }
}

// The used items leave the bag one at a time, each taken off whoever wears it.
void take_items() {
    for (int32_t i = 0; i < equ_use.consumed; i++) {
        // The handle is looked up again on each pass because the previous one has just been
        // discarded. The loop ends early when none is left.
        const uint32_t h = bag_handle_of_item(equ_use.item);
        if (!h) break;
        bag_discard(h);
    }
}

} // namespace

// Returns 0 while the dialog runs, 1 after the items were taken and -1 when it ended without that
// step. equ_use_step treats both nonzero results alike.
int32_t equ_use_update() {
    switch (equ_use.state) {
    case kAsk:
        open_question();
        equ_use.state = kAnswer;
        return 0;
    case kAnswer:
        answer_step();
        return 0;
    case kCount:
        count_step();
        return 0;
    case kApply:
        apply_step();
        return 0;
    case kReport:
        if (confirmed()) {
            info_close();
            equ_use.state = kTake;
        }
        return 0;
    case kTake:
        take_items();
        return 1;
    case kEnd:
    default:
        return -1;
    }
}

void equ_use_close() {
    etc_window_free(equ_use.question);
    etc_window_free(equ_use.count);
    // The popup is this dialog's own only during the report, so in other states it is not touched.
    if (equ_use.state == kReport) info_close();
}

void equ_use_step() {
    if (equ_soubi_dialog == kPageStart) {
        // Must come before the reset below, which would wipe the window pointers and leave the old
        // windows open.
        equ_use_close();
        equ_use = EQU_USE{};
        const uint8_t* inst = bag_handle_resolve(cur_item_handle);
        // A handle that no longer resolves gives item 0, and the dialog still starts.
        equ_use.item = inst ? inst_item_id(inst) : 0;
        equ_use.held = bag_count_free_of(equ_use.item);
        item_use_count = 1;
        equ_soubi_dialog = kPageRun;
        return;
    }
    if (equ_use_update() == 0) return;
    equ_use_close();
    equ_dialog_end();
}
