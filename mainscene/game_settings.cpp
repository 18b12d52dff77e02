// Where each setting is stored, its values, and the list that shows and changes them.
#include "mainscene/game_settings.hpp"

#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/etc_list.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/waku_window.hpp"

// Shows the camp menu's settings as rows of name and value, and changes one with each confirm. A
// single table maps a setting id to its record, offset, width and kind, and reading, naming and
// advancing a value go through that table, so the list itself handles ids only. etc_config_open
// clears the state and builds the list in etc_sub_win. etc_config_update then advances the chosen
// setting, writes the system file and builds the list again, or ends on cancel; once done is set
// it returns at once until the next open.
const int32_t etc_config_rows[kConfigRows] = {53, 54, 55, 56, 57, 58, 59, 62, 63, 60, 61, 64, 66};

namespace {

enum Store : uint8_t { kSystemFile, kWorld };
// The kind decides both the value text and the step of a click. kInverted stores non-zero for off,
// so only its text is swapped; the two info kinds cycle through three values where the others flip
// between two.
enum Kind : uint8_t { kOnOff, kInverted, kLevelInfo, kJobInfo };

struct Setting {
    int32_t id;
    Store store;
    uint32_t offset;
    uint8_t width; // 1 or 4 bytes
    Kind kind;
};
// Entries are matched by id, so their order here does not affect the list; etc_config_rows alone
// sets the row order.
constexpr Setting kSettings[] = {
    {53, kSystemFile, OFF_SYS_SAVE_OPT_GRID, 1, kOnOff},
    {54, kSystemFile, OFF_SYS_SAVE_OPT_TURN_END_CONFIRM, 4, kOnOff},
    {55, kSystemFile, OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM, 4, kOnOff},
    {56, kSystemFile, OFF_SYS_SAVE_OPT_FAST_ADVANCE, 4, kOnOff},
    {57, kSystemFile, OFF_SYS_SAVE_OPT_RECOVER_LEFT, 4, kOnOff},
    {58, kSystemFile, OFF_SYS_SAVE_OPT_BATTLE_TALK, 4, kOnOff},
    {59, kSystemFile, OFF_SYS_SAVE_OPT_TALK_AUTO, 1, kOnOff},
    {60, kSystemFile, OFF_SYS_SAVE_OPT_LEVEL_INFO, 1, kLevelInfo},
    {61, kSystemFile, OFF_SYS_SAVE_OPT_JOB_INFO, 1, kJobInfo},
    {62, kSystemFile, OFF_SYS_SAVE_OPT_DAMAGE_NUMBERS, 4, kOnOff},
    {63, kSystemFile, OFF_SYS_SAVE_OPT_FAST_ACTIONS, 1, kOnOff},
    {64, kWorld, SP::OFF_SCOUT_OFF, 4, kInverted},
    {65, kWorld, SP::OFF_CLICK_EQUIP, 4, kOnOff},
    {66, kSystemFile, OFF_SYS_SAVE_OPT_CLICK_STRENGTHEN, 1, kOnOff},
};
constexpr const char* kLevelInfoNames[3] = {"全て表示", "音のみ", "なにもなし"};
constexpr const char* kJobInfoNames[3] = {"全て表示", "音のみ", "マスターしたら表示"};

constexpr int32_t kCellChars = 24, kTextBytes = 5760, kTextOffset = 4;
constexpr int32_t kX = 224, kY = 6;
constexpr int32_t kCellW = 220, kRowH = 20, kNameX = 20, kNameW = 460, kValueX = 260, kValueW = 220;

struct ConfigState {
    int32_t done, busy;
};
ConfigState cfg;

const Setting* find(int32_t id) {
    for (const Setting& s : kSettings)
        if (s.id == id) return &s;
    return nullptr;
}

// The pointers are read anew on each call and may be null, so callers test the result before using
// an offset.
uint8_t* record_of(const Setting& s) {
    return s.store == kSystemFile ? sys_save : sys_para;
}

// The width must match the stored field: a 4-byte write to a 1-byte setting would overwrite the
// three bytes after it. Without a record the change is dropped.
void store(const Setting& s, uint32_t v) {
    uint8_t* r = record_of(s);
    if (!r) return;
    if (s.width == 1)
        plat::wr_u8(r, s.offset, static_cast<uint8_t>(v));
    else
        plat::wr_u32(r, s.offset, v);
}

void build() {
    // An entry outside the label table falls back to label 52, so the title lookup stays in range.
    const int32_t entry = etc_menu_entry >= 0 && etc_menu_entry < kEtcMenuLabels ? etc_menu_entry : 52;
    WAKU_WINDOW* w = etc_column_begin(etc_sub_win, kConfigRows, kCellChars, kTextBytes, kX, kY, kTextOffset,
                                      etc_menu_label_tbl[entry]);
    if (!w) return;
    for (int32_t r = 0; r < kConfigRows; r++) {
        const int32_t id = etc_config_rows[r];
        const int32_t x = w->margin_l, y = w->margin_t + kRowH * r;
        waku_text_fit_on(kNameW);
        waku_print(w, x + kNameX, y, etc_menu_label_tbl[id]);
        // The value text between its two brackets must fit in 64 bytes, as strcat checks no
        // length; keep this in mind when adding value names.
        char value[64] = "＜";
        std::strcat(value, etc_config_value_text(id));
        std::strcat(value, "＞");
        waku_text_fit_on(kValueW);
        waku_print(w, x + kValueX, y, value);
        waku_text_fit_off();
        // The cell carries the setting id, not the row number; etc_config_update reads it back as
        // value1.
        waku_add_cell(w, r, id, 1, kCellW, kRowH, x, y);
    }
    waku_items_end(w);
    waku_show(w);
}

} // namespace

// An unknown id or an absent record reads as 0, which cannot be told from a stored 0. An inverted
// setting therefore shows as on when there is no world record.
int32_t etc_config_value(int32_t id) {
    const Setting* s = find(id);
    const uint8_t* r = s ? record_of(*s) : nullptr;
    if (!r) return 0;
    return s->width == 1 ? plat::rd_u8(r, s->offset) : plat::rd_i32(r, s->offset);
}

const char* etc_config_value_text(int32_t id) {
    const Setting* s = find(id);
    if (!s) return "";
    const int32_t v = etc_config_value(id);
    switch (s->kind) {
    case kLevelInfo:
        return v >= 0 && v < 3 ? kLevelInfoNames[v] : "";
    case kJobInfo:
        return v >= 0 && v < 3 ? kJobInfoNames[v] : "";
    case kInverted:
        return v == 0 ? "ＯＮ" : "ＯＦＦ";
    default:
        return v != 0 ? "ＯＮ" : "ＯＦＦ";
    }
}

void etc_config_advance(int32_t id) {
    const Setting* s = find(id);
    if (!s) return;
    const uint32_t v = static_cast<uint32_t>(etc_config_value(id));
    // The three-way kinds go 0, 1, 2, 0, and a stray value such as 5 comes back into range as (5 +
    // 1) % 3 = 0. The others flip the lowest bit, so 0 becomes 1 and 1 becomes 0.
    store(*s, s->kind == kLevelInfo || s->kind == kJobInfo ? (v + 1) % 3 : v ^ 1u);
}

void etc_config_open() {
    cfg = {};
    build();
}

void etc_config_update() {
    if (cfg.done) return;
    if (key_trg & KEY_CONFIRM) {
        HIT_DATA* it = etc_sub_win ? hit_current_item(etc_sub_win->hit) : nullptr;
        if (!it) return;
        se_play(SEID_SYS_OK);
        // The id is copied before the rebuild, because the item belongs to the list that build
        // replaces. The value must also be advanced before build, which prints what is stored.
        const int32_t id = it->value1;
        etc_config_advance(id);
        save_system_write();
        build();
        // Keys keep their row through the rebuild; the mouse finds it again by itself.
        if (key_kbd_mode == 1 && etc_sub_win) {
            hit_select_by_value(etc_sub_win->hit, id);
            hit_focus(etc_sub_win->hit);
        }
        return;
    }
    // Confirm is tested first and returns, so a cancel pressed in the same frame is ignored.
    if (key_trg & KEY_CANCEL) {
        cfg.done = 1;
        etc_window_free(etc_sub_win);
    }
}

int32_t etc_config_done() {
    return cfg.done;
}
