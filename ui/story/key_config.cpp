/*
 * Runs the pad and the keyboard configuration screens with one set of code, driven by a ScreenKind
 * record for each. Opening fills the working values from the system file or the defaults, build
 * prints them as a window of rows, and update moves between the list, learning an input, the reset
 * question and a notice. Learning changes working values only; store and set_default also write
 * the system file and apply the map. Both screens share one state, row, frame counter and window,
 * so only one can be open at a time.
 */
#include "ui/story/key_config.hpp"

#include <cstring>

#include "data/save.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

KEY_CONFIG key_config;

namespace {

// What differs between the two screens.
struct ScreenKind {
    bool pad;
    const char* title;
    int32_t count; // function or action rows
    int32_t rows;  // every row
    // Item values of the last three rows in display order: reset, store, back. The code tells them
    // apart by position, so the order must stay.
    int32_t extra[3];
    const char* const* labels;
    const char* const* prompts;
    const char* learn_suffix;
    const char* reset_question;
    const char* stored;
    const char* duplicate;
    // Offsets into sys_save: one byte per row from off_values on, and a flag byte that is 1 once
    // values have been stored.
    uint32_t off_values, off_flag;
};

// These are pad input indices, so 4 to 11 are buttons 1 to 8. Neither default list holds a value
// twice, which matters because set_default does not check.
constexpr int32_t kDefaultPad[kPadFunctions] = {4, 5, 6, 7, 8, 9, 10, 11};
constexpr int32_t kDefaultKbd[kKbdActions] = {90, 88, 67, 86, 70, 71, 72, 74, 33, 34, 81, 87, 69, 65, 83, 68};

const ScreenKind kPad = {true,
                         "パッドの設定",
                         kPadFunctions,
                         kPadFunctions + 3,
                         {kPadRowDefault, kPadRowSet, kPadRowBack},
                         pad_action_tbl,
                         pad_prompt_name_tbl,
                         "に設定するパッドのボタンを押してください",
                         "パッドのボタン配置を初期設定に戻してよろしいですか？",
                         "パッドの設定を変更しました",
                         "重複しているボタンが設定されています！！",
                         OFF_SYS_SAVE_KEY_PAD,
                         OFF_SYS_SAVE_KEY_PAD_SET};
const ScreenKind kKbd = {false,
                         "キーボードの設定",
                         kKbdActions,
                         kKbdActions + 3,
                         {kKbdRowDefault, kKbdRowSet, kKbdRowBack},
                         key_action_tbl,
                         key_prompt_name_tbl,
                         "に設定するのキーを押してください",
                         "キーボードの配置を初期設定に戻してよろしいですか？",
                         "キーボードの設定を変更しました",
                         "重複しているキーが設定されています！！",
                         OFF_SYS_SAVE_KEY_KBD,
                         OFF_SYS_SAVE_KEY_KBD_SET};

constexpr int32_t kRowH = 20, kCellW = 220, kTextFit = 460;
constexpr uint32_t kLearnAbort = 0xE00;       // left or right button, Esc
constexpr uint32_t kPadNoticeClose = 0xF1E00; // the mouse buttons, Esc, Enter and buttons 1-4
constexpr int32_t kPadNoticeFrames = 30;

KEY_CONFIG& cfg = key_config;

int32_t* work(const ScreenKind& k) {
    return k.pad ? cfg.pad_work : cfg.kbd_work;
}

// The name of a working value: pad inputs outside the table (a damaged system file) and unnamed keys show "？？？".
const char* value_name(const ScreenKind& k, int32_t v) {
    if (k.pad) return v >= 0 && v < kPadInputs ? pad_button_name_tbl[v] : "？？？";
    return vk_name_tbl[static_cast<uint8_t>(v)];
}

// Turns a display row into its item value. On the pad screen rows 0 to 7 give themselves, while
// rows 8, 9 and 10 give 9, 10 and 8.
int32_t row_value(const ScreenKind& k, int32_t r) {
    return r < k.count ? r : k.extra[r - k.count];
}

const char* row_label(const ScreenKind& k, int32_t r) {
    if (r < k.count) return k.labels[r];
    const int32_t v = row_value(k, r);
    if (v == k.extra[0]) return "初期設定にもどす";
    if (v == k.extra[1]) return "設定する";
    return "戻る";
}

void open(const ScreenKind& k) {
    int32_t* w = work(k);
    for (int32_t i = 0; i < k.count; i++) w[i] = k.pad ? kDefaultPad[i] : kDefaultKbd[i];
    // The defaults loaded above stand until something has been stored; a flag of 1 replaces them
    // with the saved bytes.
    if (plat::rd_u8(sys_save, k.off_flag) == 1)
        for (int32_t i = 0; i < k.count; i++) w[i] = plat::rd_u8(sys_save, k.off_values + i);
    cfg.state = kConfigList;
    cfg.row = 0;
    cfg.frames = 0;
}

void build(const ScreenKind& k) {
    waku_destroy(cfg.window);
    WAKU_WINDOW* w = waku_create();
    cfg.window = w;
    if (!w) return;
    waku_layout_grid(w, 20, 1, k.rows, 0, 0, 24);
    waku_text_alloc(w, 5760);
    waku_set_cursor_offset(w, 4);
    waku_set_title(w, k.title);
    waku_set_pos(w, 264, 6);
    waku_set_priority(w, 68);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    const int32_t* values = work(k);
    for (int32_t r = 0; r < k.rows; r++) {
        char text[256] = "";
        sjis_cat_pad(text, row_label(k, r), 10);
        if (r < k.count) sjis_cat_pad(text, value_name(k, values[r]), 8);
        const int32_t y = w->margin_t + kRowH * r;
        // The cell carries the item value beside the row number; update reads that value back as
        // value1.
        waku_add_cell(w, r, row_value(k, r), 1, kCellW, kRowH, w->margin_l, y);
        waku_text_fit_on(kTextFit);
        waku_print(w, w->margin_l + 20, y, text);
        waku_text_fit_off();
    }
    waku_items_end(w);
    waku_input_on(w);
    waku_show(w);
}

// The list again, with the remembered row current and the focus on it.
void rebuild(const ScreenKind& k) {
    build(k);
    if (!cfg.window) return;
    // cfg.row is an item value, not a display row: after the reset question on the pad screen it
    // is 9, which stands in row 8.
    hit_select_by_value(cfg.window->hit, cfg.row);
    hit_focus(cfg.window->hit);
}

void grey() {
    waku_color_grey(cfg.window);
    waku_input_off(cfg.window);
}

int32_t store(const ScreenKind& k) {
    const int32_t* w = work(k);
    // Compares each pair once and leaves before the first write, so a duplicate changes neither
    // the system file nor the working values and the player can go on editing.
    for (int32_t i = 0; i < k.count; i++)
        for (int32_t j = i + 1; j < k.count; j++)
            if (w[i] == w[j]) return 0;
    for (int32_t i = 0; i < k.count; i++) plat::wr_u8(sys_save, k.off_values + i, static_cast<uint8_t>(w[i]));
    // Without the flag the next open would ignore the bytes just written and show the defaults.
    plat::wr_u8(sys_save, k.off_flag, 1);
    save_system_write();
    key_map_apply();
    return 1;
}

// Overwrites working and stored values together. The flag is set here too, so the next open reads
// these bytes like any other stored layout.
void set_default(const ScreenKind& k) {
    int32_t* w = work(k);
    for (int32_t i = 0; i < k.count; i++) w[i] = k.pad ? kDefaultPad[i] : kDefaultKbd[i];
    for (int32_t i = 0; i < k.count; i++) plat::wr_u8(sys_save, k.off_values + i, static_cast<uint8_t>(w[i]));
    plat::wr_u8(sys_save, k.off_flag, 1);
    save_system_write();
    key_map_apply();
}

void learn_stop(const ScreenKind& k) {
    (k.pad ? key_pad_learn_state : key_kbd_learn_state) = 0;
}

int32_t update(const ScreenKind& k) {
    switch (cfg.state) {
    case kConfigList: {
        // Leaving the list drops changes that were not stored, because the open calls load the
        // working values afresh.
        if (key_trg & (KEY_RBUTTON | KEY_ESC)) return 1;
        const HIT_DATA* it = cfg.window ? hit_current_item(cfg.window->hit) : nullptr;
        if (!it || !(key_trg & KEY_CONFIRM)) return 0;
        const int32_t v = it->value1;
        if (v == k.extra[2]) {
            popup_close();
            return 1;
        }
        // Kept until the list returns: learning writes to this index, and rebuild selects the item
        // with this value.
        cfg.row = v;
        grey();
        if (v >= 0 && v < k.count) {
            char text[256] = "";
            std::strcat(text, k.prompts[v]);
            std::strcat(text, k.learn_suffix);
            popup_show(text);
            if (k.pad)
                key_pad_learn_start();
            else
                key_kbd_learn_start();
            cfg.state = kConfigLearn;
        } else if (v == k.extra[0]) {
            yesno_open(k.reset_question);
            cfg.state = kConfigResetAsk;
        } else {
            // The storing happens inside this call, and its result picks the message; a refusal
            // waits in the same notice state as a success.
            popup_show(store(k) ? k.stored : k.duplicate);
            cfg.frames = 0;
            cfg.state = k.pad ? kConfigPadNotice : kConfigNotice;
        }
        return 0;
    }
    case kConfigLearn: {
        const bool abort = (key_trg & kLearnAbort) != 0;
        const int32_t learned_state = k.pad ? key_pad_learn_state : key_kbd_learn_state;
        // State 2 means an input has been learned. An abort in the same frame wins, and the old
        // value stays.
        if (!abort && learned_state != 2) return 0;
        if (!abort) work(k)[cfg.row] = k.pad ? key_pad_learned : key_kbd_learned;
        learn_stop(k);
        popup_close();
        // Values are printed only when the window is built, so the learned input needs a new list
        // to appear.
        rebuild(k);
        cfg.state = kConfigList;
        return 0;
    }
    case kConfigResetAsk: {
        const int yes = yesno_answer();
        if (yes < 0) return 0;
        yesno_close();
        if (yes) {
            set_default(k);
            popup_show("初期設定に戻しました！");
            cfg.state = kConfigNotice;
        } else {
            cfg.state = kConfigList;
            rebuild(k);
        }
        return 0;
    }
    case kConfigPadNotice:
        // The first 29 frames return before any key is looked at; from the 30th on, each frame
        // tests the closing keys below.
        if (++cfg.frames < kPadNoticeFrames) return 0;
        [[fallthrough]];
    case kConfigNotice:
        // The pad screen takes its wider key set in both notice states, so also after a reset,
        // which has no delay.
        if (!(key_trg & (k.pad ? kPadNoticeClose : KEY_CONFIRM))) return 0;
        popup_close();
        rebuild(k);
        cfg.state = kConfigList;
        return 0;
    default:
        return 0;
    }
}

} // namespace

void title_pad_config_open() {
    open(kPad);
    build(kPad);
}
void title_key_config_open() {
    open(kKbd);
    build(kKbd);
}
// Builds the window from the present working values, without loading them again as the open call
// does.
void title_pad_config() {
    build(kPad);
}
void title_key_config() {
    build(kKbd);
}
int32_t title_pad_config_update() {
    return update(kPad);
}
int32_t title_key_config_update() {
    return update(kKbd);
}
int32_t title_pad_config_store() {
    return store(kPad);
}
int32_t title_key_config_store() {
    return store(kKbd);
}
void title_pad_config_default() {
    set_default(kPad);
}
void title_key_config_default() {
    set_default(kKbd);
}
// Clearing the pointer keeps a later build from destroying the same window twice.
void title_config_free() {
    waku_destroy(cfg.window);
    cfg.window = nullptr;
}
