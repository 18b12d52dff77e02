/*
 * Lets the player edit a short name on a kana board and hands it back through the caller's buffer.
 * Opening splits the buffer into one character code per cell; the first update builds the windows,
 * sprites and key grid, and later updates turn key presses into changes of the cells, after which
 * refresh redraws field, marks and caret. Accepting or cancelling sets the result and closes,
 * which frees the screen and copies the cells back. All of it works on the single name_input
 * object, so one entry can run at a time. The cells before the caret are filled, and the caret's
 * own cell is empty unless the name is full.
 */
#include "ui/story/name_input.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/hit_area.hpp"
#include "gfx/sjis_walk.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

char name_edit_buf[kNameBufSize];
NAME_INPUT name_input = [] {
    NAME_INPUT n{};
    n.max_chars = 8;
    n.base_x = 200, n.base_y = 100; // until a layout sets it
    return n;
}();

namespace {

constexpr const char* kDefaultPrompt = "主人公の名前をいれてください";
constexpr const char* kTableLabels[2] = {"CID_VB_NAMEMAKE1_20", "CID_VB_NAMEMAKE2_20"};
constexpr int32_t kTextBytes = 1024;
constexpr int32_t kPictureW = 540, kPictureH = 240;
constexpr int32_t kMarkSize = 24;

// Plain, voiced and semi-voiced forms; the voicing marks look a character up among all three.
struct Voicing {
    const char* plain;
    const char* voiced;
    const char* semi;
};
constexpr Voicing kVoicing[] = {
    {"か", "が", ""},   {"き", "ぎ", ""},   {"く", "ぐ", ""},   {"け", "げ", ""},   {"こ", "ご", ""},
    {"さ", "ざ", ""},   {"し", "じ", ""},   {"す", "ず", ""},   {"せ", "ぜ", ""},   {"そ", "ぞ", ""},
    {"た", "だ", ""},   {"ち", "ぢ", ""},   {"つ", "づ", ""},   {"て", "で", ""},   {"と", "ど", ""},
    {"は", "ば", "ぱ"}, {"ひ", "び", "ぴ"}, {"ふ", "ぶ", "ぷ"}, {"へ", "べ", "ぺ"}, {"ほ", "ぼ", "ぽ"},
    {"ウ", "ヴ", ""},   {"カ", "ガ", ""},   {"キ", "ギ", ""},   {"ク", "グ", ""},   {"ケ", "ゲ", ""},
    {"コ", "ゴ", ""},   {"サ", "ザ", ""},   {"シ", "ジ", ""},   {"ス", "ズ", ""},   {"セ", "ゼ", ""},
    {"ソ", "ゾ", ""},   {"タ", "ダ", ""},   {"チ", "ヂ", ""},   {"ツ", "ヅ", ""},   {"テ", "デ", ""},
    {"ト", "ド", ""},   {"ハ", "バ", "パ"}, {"ヒ", "ビ", "ピ"}, {"フ", "ブ", "プ"}, {"ヘ", "ベ", "ペ"},
    {"ホ", "ボ", "ポ"},
};
static_assert(sizeof(kVoicing) / sizeof(kVoicing[0]) == 41);

NAME_INPUT& in = name_input;

// The code of a one-character text (first byte high), 0 for an empty one.
uint16_t code_of(const char* text) {
    uint32_t code = 0;
    SjisWalk walk(text);
    return walk.next(&code) ? static_cast<uint16_t>(code) : 0;
}

// Appends one character.
void put_code(char*& p, uint16_t code) {
    // Two-byte codes go out high byte first: 0x82A0 becomes 0x82, 0xA0. A code up to 0xFF is
    // written as one byte.
    if (code > 0xFF) *p++ = static_cast<char>(code >> 8);
    *p++ = static_cast<char>(code & 0xFF);
}

// The edit buffer as text.
void edit_text(char* out) {
    char* p = out;
    for (int32_t i = 0; i < kNameEditChars && in.edit[i]; i++) put_code(p, in.edit[i]);
    *p = 0;
}

// Each place is 20 pixels wide, so every extra one moves the start left by 10 and the field stays
// centred: the offset is 192 for 4 characters, 172 for 6 and 152 for 8.
int32_t field_x() {
    return in.base_x + 192 + (4 - in.max_chars) * 10;
}
// Follows the same centring as field_x. With 6 characters, place 0 lies at base_x + 202 and place
// 5 at base_x + 302.
int32_t mark_x(int32_t k) {
    return in.base_x + 222 + (4 - in.max_chars) * 10 + 20 * k;
}

void set_base(int32_t layout) {
    switch (layout) {
    case 0:
        in.base_x = 370, in.base_y = 200;
        break;
    case 2:
        in.base_x = 370, in.base_y = 136;
        break;
    case 3:
        in.base_x = 64, in.base_y = 200;
        break;
    case 4:
        in.base_x = 656, in.base_y = 200;
        break;
    default:
        break; // the last base position stays
    }
}

void show(SPR_DATA* s, bool on) {
    if (s) s->visible = on ? 1 : 0;
}

void refresh() {
    // Stays at max_chars when no cell is empty, which hides every mark. Marks from max_chars up
    // are hidden in any case, since all eight are created whatever the limit.
    int32_t first_free = in.max_chars;
    for (int32_t k = 0; k < in.max_chars; k++) {
        if (in.edit[k] == 0) {
            first_free = k;
            break;
        }
    }
    for (int32_t k = 0; k < kNameMarks; k++) show(in.mark_spr[k], k >= first_free && k < in.max_chars);
    if (in.caret_spr) {
        in.caret_spr->x = mark_x(in.position);
        in.caret_spr->y = in.base_y + 11;
        in.caret_spr->visible = 1;
    }
    char text[kNameBufSize];
    edit_text(text);
    waku_text_reset(in.field);
    if (in.field) waku_print(in.field, in.field->margin_l + in.field->font, in.field->margin_t, text);
    waku_text_clear(in.board);
}

// Delete: a character in the last place goes without moving the caret; otherwise the caret steps back over one.
void erase() {
    const int32_t last = in.max_chars - 1;
    // In a full name the caret stands on the last character instead of after it. With 6 places,
    // the first delete empties cell 5 and leaves the caret there; the next one moves to cell 4 and
    // empties that.
    if (in.position == last && in.edit[last] != 0) {
        in.edit[last] = 0;
    } else if (in.position > 0) {
        in.position--;
        in.edit[in.position] = 0;
    }
    refresh();
}

void type(const NAME_KEY& key) {
    // Only the key's form depends on the table, so characters typed earlier keep theirs and a name
    // can mix hiragana and katakana.
    in.edit[in.position] = code_of(in.table == 0 ? key.hira : key.kata);
    in.position++;
    if (in.position >= in.max_chars) in.position = in.max_chars - 1; // later characters replace the last one
    refresh();
}

void switch_table() {
    show(in.table_spr[0], false);
    show(in.table_spr[1], false);
    in.table ^= 1;
    show(in.table_spr[in.table], true);
}

// Function keys have the same "#" text in both tables, so testing the hiragana text is enough
// whichever table is shown.
void press(int32_t index) {
    const NAME_KEY& key = kNameKeys[index];
    if (key.hira[0] != '#') {
        type(key);
        return;
    }
    switch (key.hira[1]) {
    case 'A':
        name_input_voicing(0);
        break;
    case 'B':
        name_input_voicing(1);
        break;
    case 'D':
        switch_table();
        break;
    case 'E':
        if (in.position != 0) erase();
        break;
    case 'F':
        // An empty name cannot be accepted. Otherwise the keys are switched off here, and the next
        // update sets the result and closes.
        if (in.position != 0) {
            if (in.keys) in.keys->enabled = 0;
            in.state = kNameDone;
        }
        break;
    default:
        break;
    }
}

void build() {
    // Frees whatever an earlier build left, so the pointers below can be overwritten without
    // losing anything.
    name_input_release();
    const int32_t x = in.base_x, y = in.base_y;
    in.board = waku_create();
    waku_layout_grid(in.board, 20, 1, 6, 4, 4, 26);
    waku_text_alloc(in.board, kTextBytes);
    waku_set_title(in.board, in.prompt);
    waku_set_pos(in.board, x, y + 64);
    waku_set_priority(in.board, 178);
    waku_show(in.board);

    in.field = waku_create();
    waku_layout_grid(in.field, 20, 1, 1, 0, 0, in.max_chars + 2);
    waku_text_alloc(in.field, kTextBytes);
    waku_set_pos(in.field, field_x(), y);
    waku_set_priority(in.field, 177);
    waku_show(in.field);

    // Both board pictures are loaded now, because switch_table only changes which one is visible.
    for (int32_t t = 0; t < 2; t++) {
        in.table_tex[t] = tex_load(kTableLabels[t]);
        in.table_spr[t] = sprite_new_cut(in.table_tex[t], x, y + kNameBoardPictureY, kPictureW, kPictureH, 179);
    }
    in.cursor_tex = tex_load("CID_VB_YAZI20");
    in.cursor_spr = sprite_new_cut(in.cursor_tex, x, y, kMarkSize, kMarkSize, 178);
    in.caret_tex = tex_load("CID_VB_NAMEPOSBAR_20");
    in.caret_spr = sprite_new_cut(in.caret_tex, mark_x(in.position), y + 11, kMarkSize, kMarkSize, 178);
    in.mark_tex = tex_load("CID_VB_NAMEXX_20");
    for (int32_t k = 0; k < kNameMarks; k++)
        in.mark_spr[k] = sprite_new_cut(in.mark_tex, mark_x(k), y + 10, kMarkSize, kMarkSize, 178);

    in.keys = hit_create(kNameKeyCount, nullptr);
    hit_set_grid(in.keys, kNameKeyCount, kNameKeyColumns, kNameKeyRows, 0, 0, "TI2");
    // The item value is the index into kNameKeys. Index 23, for example, is column 1, row 2: it is
    // named TI2_1_2 and lies 55 right of and 152 below the base position.
    for (int32_t i = 0; i < kNameKeyCount; i++) {
        char name[32];
        std::snprintf(name, sizeof(name), "TI2_%d_%d", i % kNameKeyColumns, i / kNameKeyColumns);
        HIT_DATA* it = hit_add_item(in.keys, 1, nullptr, i, x + name_key_x(i), y + name_key_y(i), name_key_w(i),
                                    kNameKeyH, name, i, 0, 0, 0);
        if (!it) continue;
        // Column, row and count are filled in before hit_link_grid runs on the grid.
        it->column = i % kNameKeyColumns;
        it->row = i / kNameKeyColumns;
        in.keys->grid_count++;
    }
    hit_link_grid(in.keys);

    in.table = 0;
    // Cuts off a starting name that is longer than the limit. With 6 places and 8 characters the
    // caret is at 5, so cells 6 to 9 are emptied and the shown text ends at cell 5.
    for (int32_t k = in.position + 1; k <= in.position + 4 && k < kNameEditChars; k++) in.edit[k] = 0;
    if (in.keys) {
        in.keys->enabled = 0;
        in.keys->enabled = 1;
        hit_sync_sprites(in.keys);
        // With the keys in use the board takes their focus: shown over other screens' bars, the arrows would
        // walk those.
        if (key_kbd_mode == 1) hit_focus(in.keys);
    }
    show(in.table_spr[0], true);
    refresh();
    in.state = kNameInput;
}

void input() {
    const HIT_DATA* key = hit_current_item(in.keys);
    // The range check protects the lookup in kNameKeys. A confirmed key ends the frame's work, so
    // cancel is not looked at in the same frame.
    if (key && key->value1 >= 0 && key->value1 < kNameKeyCount && (key_trg & KEY_CONFIRM)) {
        se_play(SEID_SYS_OK);
        press(key->value1);
        return;
    }
    if (in.cursor_spr) {
        if (key) in.cursor_spr->x = key->x, in.cursor_spr->y = key->y;
        in.cursor_spr->visible = key ? 1 : 0;
    }
    if (!(key_trg & KEY_CANCEL)) return;
    // Cancel acts as delete until the caret is at the first place; only then does it leave the
    // entry, and only if the caller allowed it.
    if (in.position == 0) {
        if (!in.cancel_ok) return;
        in.result = kNameCancelled;
        // Closing copies the cells back after a cancel as well, so the caller has to go by the
        // result and not by the buffer.
        name_input_close();
        return;
    }
    erase();
}

} // namespace

void name_input_open(char* buffer, int32_t max_chars, int32_t cancel_ok, int32_t layout, const char* prompt) {
    // The pointer is kept until the close, so the buffer must live that long.
    in.buffer = buffer;
    // Only eight marks exist, so a longer name could not be shown.
    in.max_chars = std::clamp(max_chars, 1, kNameMarks);
    in.cancel_ok = cancel_ok;
    in.layout = layout;
    text_copy_cut(in.prompt, sizeof(in.prompt), prompt && prompt[0] ? prompt : kDefaultPrompt);
    std::memset(in.edit, 0, sizeof(in.edit));
    int32_t n = 0;
    uint32_t code = 0;
    SjisWalk walk(buffer);
    while (n < kNameEditChars && walk.next(&code)) in.edit[n++] = static_cast<uint16_t>(code);
    // A name that fills the limit puts the caret on its last character: 6 characters of 6 give 5,
    // while 3 of 6 give 3.
    in.position = std::min(n, in.max_chars - 1);
    in.result = kNameRunning;
    in.state = kNameBuild;
    set_base(layout);
}

void name_input_update() {
    // Once a result is set, further updates do nothing until the entry is opened again.
    if (in.result != kNameRunning) return;
    switch (in.state) {
    case kNameBuild:
        build();
        break;
    case kNameInput:
        input();
        break;
    case kNameDone:
        in.result = kNameAccepted;
        name_input_close();
        break;
    default:
        break;
    }
}

int32_t name_input_state() {
    return in.result;
}

void name_input_close() {
    name_input_release();
    // The null pointer marks a name already handed back, so a second close cannot overwrite what
    // the caller has done with the buffer since.
    if (!in.buffer) return;
    // Never more than the entry allows, whatever the caller started with.
    char text[kNameBufSize];
    char* p = text;
    for (int32_t i = 0; i < in.max_chars && in.edit[i]; i++) put_code(p, in.edit[i]);
    *p = 0;
    // Copies the zero byte too. The buffer needs two bytes per allowed character and one more, so
    // 13 for a limit of 6.
    std::memcpy(in.buffer, text, static_cast<size_t>(p - text) + 1);
    in.buffer = nullptr;
}

// Frees the screen but keeps the cells, result and buffer, which is why build can call it first
// and close can still copy the name afterwards. Each pointer is cleared so that a repeat finds
// nothing to free.
void name_input_release() {
    waku_destroy(in.board);
    waku_destroy(in.field);
    in.board = in.field = nullptr;
    for (SPR_DATA*& s : in.table_spr) spr_release(s), s = nullptr;
    for (SPR_DATA*& s : in.mark_spr) spr_release(s), s = nullptr;
    spr_release(in.cursor_spr);
    spr_release(in.caret_spr);
    in.cursor_spr = in.caret_spr = nullptr;
    for (TEX_DATA*& t : in.table_tex) tex_release(t), t = nullptr;
    tex_release(in.cursor_tex);
    tex_release(in.caret_tex);
    tex_release(in.mark_tex);
    in.cursor_tex = in.caret_tex = in.mark_tex = nullptr;
    hit_release(in.keys);
    in.keys = nullptr;
}

void name_input_voicing(int32_t mark) {
    // Stands for a full name; the loop lowers it to the cell before the first empty one, or to -1
    // when there is no character.
    int32_t last = in.max_chars - 1;
    for (int32_t k = 0; k < in.max_chars; k++) {
        if (in.edit[k] == 0) {
            last = k - 1;
            break;
        }
    }
    if (last < 0) return;
    for (const Voicing& v : kVoicing) {
        const uint16_t c = in.edit[last];
        // The character at last is never 0, so an empty form, whose code is 0, cannot match by
        // accident.
        if (c != code_of(v.plain) && c != code_of(v.voiced) && c != code_of(v.semi)) continue;
        const char* to = mark == 0 ? v.voiced : v.semi;
        // Any of the three forms leads to the wanted one: は and ぱ both become ば with mark 0. か
        // with mark 1 has no such form and stays.
        if (to[0]) in.edit[last] = code_of(to);
        break;
    }
    refresh();
}
