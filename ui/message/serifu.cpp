// The speech balloon: opening for a speaker, the queued lines, their advance by key or by time, the whole
// messages of the message files played as a conversation, and the text surface's callback.
#include "ui/message/serifu.hpp"

#include <cstring>

#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story_services.hpp"
#include "ui/toolkit/font_text.hpp"

// Runs a speech balloon from one queue of lines and one state record. Opening empties the queue,
// loads the pictures and makes the text window and three sprites, so lines have to be pushed after
// it. Each update waits for a key or the timer, then moves the index on and asks for a redraw, and
// serifu_draw shows the line at that index. Stepping past the last line closes the balloon and
// gives its parts back. Messages from the message files become literal lines and take the same
// path.
SERIFU_LINE serifu_lines;
SERIFU_STATE serifu_state;

namespace {

SERIFU_STATE& s = serifu_state;
SERIFU_LINE& lines = serifu_lines;

constexpr int32_t kAutoFrames = 90;
constexpr int32_t kLineUnattended = 18, kLineUnattended2 = 19; // unit lines shown whatever the settings say
constexpr int32_t kLevelUpLineId = 0;
constexpr int32_t kWinW = 512, kWinH = 256;
// 19 full-width characters of 26 pixels fill 494 exactly, which matches the 38 bytes of
// kSerifuRowBytes.
constexpr int32_t kFontSize = 26, kTextWidth = 494;
constexpr int32_t kIconX = 240, kIconY = 100, kIconSize = 32;
constexpr int32_t kParseColumns = 40;
constexpr uint16_t kOpenKagi = 0x81 | 0x75 << 8, kCloseKagi = 0x81 | 0x76 << 8;

bool talk_shown() {
    return plat::rd_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK) != 0;
}

bool talk_auto() {
    return sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] != 0;
}

// Codes back into text: each code's first byte, then its second unless it is zero.
void codes_to_text(const uint16_t* codes, char* out, size_t cap) {
    // The bound leaves room for a two-byte code and the zero byte. The buffer in
    // serifu_play_event, 2 x 2048 + 1 bytes, therefore holds a parsed line of full length.
    size_t at = 0;
    for (const uint16_t* c = codes; *c && at + 2 < cap; c++) {
        out[at++] = static_cast<char>(*c & 0xFF);
        if (*c >> 8) out[at++] = static_cast<char>(*c >> 8);
    }
    out[at] = '\0';
}

bool starts_with(const char* t, uint16_t ch) {
    return static_cast<uint8_t>(t[0]) == (ch & 0xFF) && t[0] && static_cast<uint8_t>(t[1]) == (ch >> 8);
}

// Drops a leading 「 and a trailing 」, walking by characters so that the end is a whole character.
const char* strip_brackets(char* t) {
    if (starts_with(t, kOpenKagi)) t += 2;
    // Testing the last two bytes alone would be wrong: in 0x83 0x81 0x76 the first two bytes are
    // one character and the last is a plain letter, yet 0x81 0x76 looks like the closing bracket.
    char* last = nullptr;
    for (char* p = t; *p;) {
        last = p;
        p += static_cast<uint8_t>(*p) >= 0x80 && p[1] ? 2 : 1;
    }
    if (last && starts_with(last, kCloseKagi) && !last[2]) *last = '\0';
    return t;
}

} // namespace

void serifu_open(int32_t kind, int32_t line_id) {
    // A balloon already open gives its pictures back first, so that reopening takes nothing twice.
    if (s.active) serifu_close();
    s.state = 0;
    lines.index = lines.count = 0;
    // Literal text, with its negative id, opens even when battle talk is switched off. After this
    // return lines can still be queued, but nothing shows them and the next open empties the
    // queue.
    if (line_id >= 0 && line_id != kLineUnattended && !talk_shown()) return;
    s.icon_tex = tex_load("CID_MATI24");
    s.active = 1;
    s.win = serifu_win_create(serifu_draw);
    s.portrait = spr_create();
    s.board = spr_create();
    s.text = spr_create();
    s.board_tex = tex_load("CID_SERIFU_ITA");
    s.portrait_tex = tex_load(chr_cid_serifu(kind));
    serifu_place(s.portrait, s.portrait_tex, -40, 69, 162);
    serifu_place(s.board, s.board_tex, 640, 457, 161);
    serifu_place(s.text, s.win ? s.win->target : nullptr, 647, 464, 163);
    s.timer = 0;
    s.line_id = line_id;
    // Decides the time of the first line only; serifu_update sets it anew for each later one, from
    // the automatic-advance setting alone.
    const bool never = (line_id == kLevelUpLineId && !talk_auto()) || line_id == kLineUnattended ||
                       line_id == kLineUnattended2 || line_id < 0;
    s.auto_time = never ? kSerifuNever : kAutoFrames;
}

// Only player units get the balloon. For another unit, or an id that is not found, an open balloon
// is closed, so the last speaker's portrait does not stay up under a new line.
void serifu_open_unit(int32_t unit_id, int32_t line_id) {
    s.state = 0;
    lines.index = lines.count = 0;
    const uint8_t* unit = chr_get_by_id(unit_id);
    if (unit && plat::rd_u32(unit, CHR::OFF_ROLE) == CHR::ROLE_PLAYER)
        serifu_open(plat::rd_i32(unit, CHR::OFF_KIND), line_id);
    else if (s.active)
        serifu_close();
}

// With an id of 0 or more the words come from the unit kind's own lines and the text argument is
// ignored; a negative id queues the text as given. A full queue, an unknown unit or an empty
// literal text adds nothing.
void serifu_push_line(int32_t unit_id, int32_t line_id, const char* text) {
    if (lines.count < 0 || lines.count >= kSerifuLines) return;
    char line[SERIFU::LINE_LEN + 1] = {};
    if (line_id >= 0) {
        const uint8_t* unit = chr_get_by_id(unit_id);
        const char* said = unit ? kind_serifu_line(plat::rd_i32(unit, CHR::OFF_KIND), line_id) : nullptr;
        if (!said) return;
        std::memcpy(line, said, strnlen(said, SERIFU::LINE_LEN));
        text = line;
    } else if (!text || !text[0]) {
        return;
    }
    text_copy_cut(lines.text[lines.count], kSerifuLineSize, text);
    lines.count++;
    if (s.win) s.win->redraw = 1; // a line waiting behind the shown one brings the waiting icon
}

void serifu_say(int32_t unit_id, int32_t line_id) {
    serifu_open_unit(unit_id, line_id);
    serifu_push_line(unit_id, line_id, nullptr);
}

void serifu_say_text(int32_t unit_id, const char* text) {
    if (!s.active) serifu_open_unit(unit_id, -1);
    serifu_push_line(unit_id, -1, text);
}

void serifu_play_event(int32_t message_id) {
    // The distance between the two offsets is the number of seen flags, so an id beyond it cannot
    // write into the field that follows.
    if (sys_para && message_id >= 0 && static_cast<uint32_t>(message_id) < SP::OFF_KIND_SEEN - SP::OFF_EVENT_SEEN)
        sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(message_id)] = 1;
    uint16_t codes[kMesCodeMax];
    char speaker[kMesSpeakerSize];
    char text[kMesCodeMax * 2 + 1];
    // The first pass expands the name tokens; the second finds the speaker in the expanded text.
    mes_parse_line(mes_line_get(message_id, 0), codes, nullptr, nullptr, kMesNameKeep, kParseColumns);
    codes_to_text(codes, text, sizeof(text));
    mes_parse_line(text, codes, nullptr, speaker, kMesNameKeep, kParseColumns);
    serifu_open(event_chr_find(speaker), -1);
    const int32_t count = mes_line_count(message_id);
    for (int32_t n = 0; n < count && n < kSerifuLines; n++) {
        mes_parse_line(mes_line_get(message_id, n), codes, nullptr, nullptr, kMesNameKeep, kParseColumns);
        codes_to_text(codes, text, sizeof(text));
        mes_parse_line(text, codes, nullptr, nullptr, kMesNameCut, kParseColumns);
        codes_to_text(codes, text, sizeof(text));
        serifu_push_line(-1, -1, strip_brackets(text));
    }
}

int32_t serifu_active() {
    return s.active;
}

void serifu_update() {
    if (!s.active) return;
    s.timer += frame_step();
    if (s.state == 0) {
        if (key_trg & (KEY_CONFIRM | KEY_CANCEL)) {
            // A key press only marks the advance, and the line changes on the next call; an
            // elapsed timer goes straight on within the same call.
            s.state = 1;
            se_play(SEID_SYS_OK);
            return;
        }
        if (!talk_auto() || s.timer < s.auto_time * 16) return;
        s.state = 1;
    }
    lines.index++;
    // With three lines, indexes 0 to 2 are shown and the step to 3 closes the balloon. With an
    // empty queue the first step closes it.
    if (lines.index >= lines.count) {
        serifu_close();
        return;
    }
    s.state = 0;
    if (s.win) s.win->redraw = 1;
    s.auto_time = kSerifuNever;
    if (s.line_id == kLevelUpLineId) se_play(SEID_PF_AGARI);
    if (talk_auto()) {
        s.timer = 0;
        s.auto_time = kAutoFrames;
    }
}

void serifu_close() {
    s.active = 0;
    s.state = 0;
    lines.index = lines.count = 0;
    for (TEX_DATA** t : {&s.icon_tex, &s.board_tex, &s.portrait_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    for (SPR_DATA** sp : {&s.portrait, &s.board, &s.text}) {
        spr_release(*sp);
        *sp = nullptr;
    }
    serifu_win_release(&s.win);
}

int32_t serifu_split_rows(const char* text, char rows[kSerifuRows][kSerifuRowSize]) {
    const char* p = text ? text : "";
    int32_t count = 0;
    for (int32_t k = 0; k < kSerifuRows; k++) {
        rows[k][0] = '\0';
        // The first row is filled even from an empty text, which gives the count of 1; later rows
        // without text stay empty strings. A text of 50 full-width characters, 100 bytes, gives
        // rows of 38, 38 and 24.
        if (k > 0 && !*p) continue;
        const size_t n = text_cut_len(p, kSerifuRowBytes);
        std::memcpy(rows[k], p, n);
        rows[k][n] = '\0';
        p += n;
        count = k + 1;
    }
    return count;
}

void serifu_draw(WIN_DATA* win) {
    if (!win || win != s.win) return;
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    if (lines.index >= 0 && lines.index < lines.count) {
        char rows[kSerifuRows][kSerifuRowSize];
        const int32_t n = serifu_split_rows(lines.text[lines.index], rows);
        for (int32_t k = 0; k < n; k++)
            font_draw_text(win, kFontSize, 0, kFontSize * k, kTextWidth, 255, 255, 255, 255, rows[k], 0);
    }
    if (lines.index + 1 < lines.count) serifu_icon_draw(win, s.icon_tex, kIconX, kIconY);
}

WIN_DATA* serifu_win_create(void (*draw)(WIN_DATA*)) {
    WIN_DATA* win = win_create(kWinW, kWinH, "SERIFU");
    if (win) {
        win->draw_proc = draw;
        win->redraw = 1;
    }
    return win;
}

// Clears the caller's pointer at once but lets the window live two more frames; without its
// callback it can no longer draw from the state of a closed balloon.
void serifu_win_release(WIN_DATA** win) {
    if (!*win) return;
    (*win)->release_delay = 2;
    (*win)->draw_proc = nullptr;
    (*win)->redraw = 0;
    *win = nullptr;
}

void serifu_place(SPR_DATA* sp, TEX_DATA* tex, int32_t x, int32_t y, int32_t priority) {
    if (!sp) return;
    spr_set_texture(sp, tex);
    spr_fit_texture(sp);
    sp->x = x, sp->y = y;
    sp->priority = priority;
    sp->visible = tex ? 1 : 0;
}

void serifu_icon_draw(WIN_DATA* win, TEX_DATA* icon_tex, int32_t x, int32_t y) {
    if (!win || !icon_tex) return;
    // A local sprite, filled in and drawn once, so nothing has to be taken from the pool or given
    // back.
    SPR_DATA icon{};
    spr_reset(&icon);
    spr_set_texture(&icon, icon_tex);
    icon.src_w = icon.w = kIconSize;
    icon.src_h = icon.h = kIconSize;
    icon.x = x, icon.y = y;
    icon.style = win->direct_sprite;
    spr_draw(&icon);
}
