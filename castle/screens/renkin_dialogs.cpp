// The alchemy screen's dialogs: the confirmation window of the chosen recipe, the quantity window, the refusal when
// the bag cannot take the result, and the message of the items made.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "castle/screens/castle_window.hpp"
#include "castle/screens/renkin_screen.hpp"
#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/item_inst_layout.hpp"
#include "data/ui_calls.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

RENKIN_SCREEN& R = renkin_screen;

constexpr int32_t kFont = 20, kRowH = 24, kRowTop = 38, kTextX = 14;
constexpr int32_t kConfirmX = 640, kConfirmY = 258, kConfirmPriority = 37;
constexpr int32_t kCountX = 233, kCountPriority = 43;
constexpr int32_t kBagLimit = 9999, kHeldMax = 99, kStackLimit = 999;
constexpr int32_t kRowMake = 1, kRowCount = 2, kRowStop = 0;

// Gives 0 when renkin_current names no recipe. The helpers below go through it, so renkin_current
// has to be set before a window is opened.
int32_t result_id() {
    const RENKIN_RECIPE* r = renkin_recipe_find(renkin_current);
    return r ? static_cast<int32_t>(r->result) : 0;
}
bool equipment() {
    return item_is_inst(result_id());
}
int32_t held() {
    return bag_count_of(result_id());
}
// The width of a text of double-byte characters, 20 pixels each.
int32_t text_width(const char* text) {
    // Halves the byte length: 24 bytes make 12 characters and 240 pixels, and a single-byte
    // character counts as half a one.
    return static_cast<int32_t>(std::strlen(text)) / 2 * kFont;
}
void num(char* buf, int64_t value) {
    sjis_cat_num64(buf, value, 1);
}

// Puts up a notice of one line without waiting; the state set by the caller, kRenkinFull or
// kRenkinMade, waits for the confirm key and closes it.
void popup_line(const char* line) {
    info_reset();
    info_set_title("");
    info_add_line(line);
    info_show();
}

// The make row refuses when the bag would pass its limit or the stack its largest count.
bool make_refused() {
    if (equipment()) return bag_count() + R.quantity >= kBagLimit;
    return static_cast<int32_t>(bag_stack_count(result_id())) >= kStackLimit;
}

// Calls renkin_make_one once per item, so the room in the bag is tested afresh before each.
// Afterwards the dialog gives way to the message; the hit areas suspended by row_confirm stay so
// until kRenkinMade is confirmed.
void make_batch() {
    const int32_t result = result_id();
    for (int32_t i = 0; i < R.quantity; i++) {
        if (!bag_has_room_shop()) continue;
        const uint32_t h = renkin_make_one();
        if (h == 0 || !item_is_inst(result)) continue;
        // Only an item with its own instance record has a word to mark. The flag is ORed in, which
        // leaves the other bits of that word as they were.
        if (uint8_t* inst = bag_handle_resolve(h))
            plat::wr_u16(inst, IINST::OFF_CAP_COUNT,
                         static_cast<uint16_t>(plat::rd_u16(inst, IINST::OFF_CAP_COUNT) | IINST::ALCHEMY_FLAG));
    }
    renkin_confirm_close();
    popup_close();
    R.state = kRenkinMade;
    char line[256];
    std::snprintf(line, sizeof line, "%sを錬金した！！", item_name(result));
    popup_line(line);
    se_play_agari();
}

// Cancel wins over a row confirmed in the same frame and counts as the stop row.
void confirm_state() {
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    const HIT_DATA* it = castle_window_confirmed(R.confirm);
    if (!cancel && !it) return;
    const int32_t v = cancel ? kRowStop : it->value1;
    if (v == kRowStop) {
        renkin_confirm_close();
        se_play(SEID_SYS_OK);
        popup_close();
        hit_resume_all();
        // renkin_update has no case for kRenkinPause, so its default turns it into kRenkinList.
        // One update thus passes without reading input before the list answers again.
        R.state = kRenkinPause;
    } else if (v == kRowMake && it->value2 != 0) {
        // The make row carries a second value of 1 when make_refused held as the window was
        // opened. The window stays up behind the notice with its input off until kRenkinFull hands
        // it back.
        popup_line("所持数限界です！！");
        waku_input_off(R.confirm);
        se_play(SEID_SYS_ERR);
        R.state = kRenkinFull;
    } else if (v == kRowMake) {
        make_batch();
    } else if (v == kRowCount) {
        se_play(SEID_SYS_OK);
        waku_input_off(R.confirm);
        renkin_count_open();
        R.state = kRenkinCount;
    }
}

void count_state() {
    const bool cancel = (key_trg & KEY_CANCEL) != 0;
    const HIT_DATA* it = castle_window_confirmed(R.count_win);
    if (!cancel && !it) return;
    const int32_t quantity = cancel ? 0 : it->value1; // read before the window goes
    se_play(SEID_SYS_OK);
    renkin_count_close();
    // A chosen number opens the confirmation anew, since its title, figures and refusal are worked
    // out from R.quantity at opening. Zero, from cancel or the back row, keeps the old quantity
    // and only gives the waiting window its input back.
    if (quantity > 0) {
        R.quantity = quantity;
        renkin_confirm_open();
    } else if (R.confirm) {
        waku_input_on(R.confirm);
    }
    R.state = kRenkinConfirm;
}

} // namespace

void renkin_confirm_open() {
    const int32_t result = result_id();
    char title[512] = "";
    std::strcat(title, item_name(result));
    std::strcat(title, "を");
    num(title, R.quantity);
    std::strcat(title, "個　作成して、よろしいですか？　持ち数");
    num(title, held());
    std::strcat(title, "個　");
    char make[256] = "錬金をする　　　持ち数　";
    // Equipment shows the held count out of 99 and the free places in the bag, held at 0 or more;
    // other items show their stack out of 999.
    if (equipment()) {
        sjis_cat_num(make, held(), 2);
        std::strcat(make, "／");
        num(make, kHeldMax);
        std::strcat(make, "個　袋の空き　");
        num(make, std::max(kBagLimit - bag_count(), 0));
    } else {
        num(make, bag_stack_count(result));
        std::strcat(make, "／");
        num(make, kStackLimit);
        std::strcat(make, "個");
    }
    char count[128] = "個数を変更する　現在";
    num(count, R.quantity);
    std::strcat(count, "個");
    // Wide enough for the longer of title and make row, plus one character and both margins: 600
    // pixels of text give 648. Taking half the size off each coordinate centres the window on 640,
    // 258.
    const int32_t width = std::max(text_width(title), text_width(make)) + kFont + 2 * kTextX;
    const int32_t height = kRowTop + 3 * kRowH + 12;
    WAKU_WINDOW* w = castle_window_open(R.confirm, title, kConfirmX - width / 2, kConfirmY - height / 2, width, height,
                                        3, kConfirmPriority, kFont, kRowH);
    // Worked out once, so that the row's second value, which confirm_state reads, and its changed
    // colour agree.
    const bool refused = make_refused();
    castle_window_row(w, 0, kRowMake, refused ? 1 : 0, make, 255, refused ? 64 : 255, refused ? 64 : 255);
    castle_window_row(w, 1, kRowCount, 0, count);
    castle_window_row(w, 2, kRowStop, 0, "錬金をやめる　");
    castle_window_show(w);
}

void renkin_confirm_close() {
    castle_window_close(R.confirm);
}

// The smaller of what renkin_make_max allows and what can still be kept: with 120 makeable and 40
// held, an item that is not equipment gives 59. A negative remainder, from holding more than the
// limit, becomes 0.
int32_t renkin_count_max() {
    int32_t largest = renkin_make_max(renkin_current);
    if (equipment())
        largest = std::min(largest, kBagLimit - bag_count());
    else
        largest = std::min(largest, kHeldMax - held());
    return std::max(largest, 0);
}

// Offers 1 to 10, then the tens up to 50, with the largest count put in its place among them and 0
// last as the way back. A largest of 37 gives 1 to 10, 20, 30, 37, 0. The longest list, for a
// largest above 50, has 16 entries, exactly what count_rows holds.
int32_t renkin_count_choices(int32_t largest, int32_t* out) {
    int32_t n = 0;
    for (int32_t q = 1; q <= 10 && q <= largest; q++) out[n++] = q;
    for (int32_t step = 20; step <= 50; step += 10) {
        if (largest > step - 10 && largest < step) out[n++] = largest;
        if (step <= largest) out[n++] = step;
    }
    if (largest > 50) out[n++] = largest;
    out[n++] = 0;
    return n;
}

void renkin_count_open() {
    const int32_t largest = renkin_count_max();
    R.count_row_count = renkin_count_choices(largest, R.count_rows);
    char title[512] = "";
    std::strcat(title, item_name(result_id()));
    std::strcat(title, "　作成数");
    num(title, R.quantity);
    std::strcat(title, "個　　持ち数");
    num(title, held());
    std::strcat(title, "個　");
    const int32_t rows = R.count_row_count;
    const int32_t width = text_width(title) + kFont + 2 * kTextX;
    // The top edge rises 10 pixels with each further row: 2 rows start at y 228, 16 rows at y 88.
    WAKU_WINDOW* w = castle_window_open(R.count_win, title, kCountX, (576 - 20 * rows) / 2 - 40, width,
                                        kRowTop + kRowH * rows + 12, rows, kCountPriority, kFont, kRowH);
    for (int32_t i = 0; i < rows; i++) {
        const int32_t q = R.count_rows[i];
        char text[64] = "";
        if (q == 0) {
            std::strcat(text, "戻る");
        } else {
            num(text, q);
            std::strcat(text, "個");
            if (q == largest) std::strcat(text, "（最大）");
            std::strcat(text, "にする");
        }
        // The quantity itself is the row's value, so count_state can take it over directly.
        castle_window_row(w, i, q, 0, text);
    }
    castle_window_show(w);
}

void renkin_count_close() {
    castle_window_close(R.count_win);
}

void renkin_dialog_update() {
    switch (R.state) {
    case kRenkinConfirm:
        confirm_state();
        break;
    case kRenkinFull:
        if (!(key_trg & KEY_CONFIRM)) break;
        // Undoes the waku_input_off from confirm_state; without it the confirmation window would
        // stay deaf after the notice.
        if (R.confirm) waku_input_on(R.confirm);
        se_play(SEID_SYS_OK);
        popup_close();
        info_close();
        R.state = kRenkinConfirm;
        break;
    case kRenkinCount:
        count_state();
        break;
    case kRenkinMade:
        if (!(key_trg & KEY_CONFIRM)) break;
        info_close();
        hit_resume_all();
        R.state = kRenkinPause;
        // The batch may have changed the bag, on which the brightness of the rows depends, so the
        // list is rebuilt before it is used again.
        renkin_refresh();
        break;
    default:
        break;
    }
}
