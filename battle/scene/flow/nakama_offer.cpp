// The offer of a defeated monster that rises and asks to join: its window with the board and its portrait, the
// question, the name the player gives it, and the companion made only once the name is accepted, so that the
// window never announces a companion that could not be made.
#include <cstdio>
#include <cstring>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_flow_services.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/units/chr_create.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/story/name_input.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/yesno.hpp"

// The offer runs as a small state machine over one shared window. nakama_offer opens the window
// and queues its lines, then nakama_offer_update, called until it returns 1, does the work of the
// current state and moves to the next. A confirm leads to the yes/no question, a yes to the name
// input, and an accepted name to nakama_create. Text is first stored in the window, and drawing
// shows only as many lines as the state has released.
NAKAMA_WIN nakama_win;

namespace {

NAKAMA_WIN& w = nakama_win;

// kDeclined and kOver have no case in nakama_offer_update, so they reach its default, which
// reports the offer as finished.
enum State : int32_t { kRisen = 0, kAsked = 10, kDeclined = 20, kNaming = 30, kNamed = 35, kJoined = 40, kOver = 45 };

constexpr int32_t kFontSize = 26, kTextWidth = 494;
constexpr int32_t kIconX = 240, kIconY = 96;
constexpr int32_t kNameChars = 6, kNameLayout = 3;
constexpr SE_ID kSoundClick = static_cast<SE_ID>(0), kSoundJoined = static_cast<SE_ID>(98);

// Shared by two states: naming() fills it with a proposed name and hands it to the input, and
// named() passes it to nakama_create and prints it in the joining line.
char name_buf[kNameBufSize];

void redraw() {
    if (w.win) w.win->redraw = 1;
}

// Undoes nakama_win_hide_marks, but a sprite without a texture stays hidden.
void marks_show() {
    for (SPR_DATA* s : {w.board, w.portrait})
        if (s) s->visible = s->tex ? 1 : 0;
}

// The window waits for a confirm while it shows its first lines and once the companion has joined.
bool waiting() {
    return w.state == kRisen || w.state == kJoined;
}

// Showing all held lines reveals the question, which nakama_offer kept back, in the same frame as
// the yes/no choice. The hit areas suspended here are resumed in answered().
void ask() {
    if (!(key_trg & KEY_CONFIRM)) return;
    w.shown = w.count;
    redraw();
    w.state = kAsked;
    hit_suspend_all();
    yesno_open_fixed();
}

// A negative answer means the player has not chosen yet, so the state stays and the next update
// asks again. Zero declines and anything else goes on to the name.
void answered() {
    const int yes = yesno_answer();
    if (yes < 0) return;
    se_play(kSoundClick);
    yesno_close();
    if (hit_suspended) hit_resume_all();
    w.state = yes ? kNaming : kDeclined;
}

// Runs for a single update, because it sets kNamed itself; the input would otherwise be opened
// again on each frame.
void naming() {
    nakama_win_hide_marks();
    chr_pick_name(w.kind, name_buf);
    name_input_open(name_buf, kNameChars, 0, kNameLayout, "名前をいれてください");
    w.state = kNamed;
}

// The name accepted: the companion is made, and only then announced.
int32_t named() {
    name_input_update();
    const int32_t result = name_input_state();
    if (result == kNameRunning) return 0;
    name_input_close();
    // The name result is tested first, so a refused name never reaches nakama_create. Both
    // failures return 1 with the state still kNamed and the input closed, so the caller must stop
    // updating at the first 1.
    if (result != kNameAccepted || nakama_create(name_buf) <= 0) return 1;
    marks_show();
    se_play(kSoundJoined);
    char line[kNakamaLineSize];
    std::snprintf(line, sizeof line, "%sが　なかまに　なった！", name_buf);
    w.count = w.shown = 0;
    nakama_win_add_line(line);
    w.shown = w.count;
    w.state = kJoined;
    return 0;
}

} // namespace

// Closing first releases what an earlier offer still holds before its pointers are overwritten.
// The text sprite takes the window's target, so the window has to be created before it.
void nakama_win_open(uint8_t* unit) {
    nakama_win_close();
    w.kind = unit ? plat::rd_i32(unit, CHR::OFF_KIND) : 0;
    w.count = w.shown = 0;
    w.state = kRisen;
    w.win = serifu_win_create(nakama_win_draw);
    w.board_tex = tex_load("CID_SERIFU_ITA");
    w.icon_tex = tex_load("CID_MATI24");
    w.portrait_tex = tex_load(chr_cid_serifu(w.kind));
    w.text = spr_create();
    w.board = spr_create();
    w.portrait = spr_create();
    serifu_place(w.text, w.win ? w.win->target : nullptr, 312, 73, 162);
    serifu_place(w.board, w.board_tex, 128, 457, 161);
    serifu_place(w.portrait, w.portrait_tex, 135, 464, 163);
}

void nakama_win_close() {
    for (TEX_DATA** t : {&w.board_tex, &w.icon_tex, &w.portrait_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    // Each pointer is cleared once released, so a second close cannot release the same sprite
    // again.
    for (SPR_DATA** s : {&w.text, &w.board, &w.portrait}) {
        spr_release(*s);
        *s = nullptr;
    }
    serifu_win_release(&w.win);
    w.count = w.shown = 0;
}

void nakama_win_hide_marks() {
    for (SPR_DATA* s : {w.board, w.portrait})
        if (s) s->visible = 0;
}

// The line is only stored. It appears once the caller raises shown, which lets nakama_offer hold
// three lines while showing two.
void nakama_win_add_line(const char* text) {
    if (!text || !text[0] || w.count >= kNakamaLines) return;
    text_copy_cut(w.lines[w.count], kNakamaLineSize, text);
    w.count++;
    redraw();
}

void nakama_win_draw(WIN_DATA* win) {
    if (!win || win != w.win) return;
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    for (int32_t k = 0; k < w.shown && k < w.count; k++)
        font_draw_text(win, kFontSize, 0, kFontSize * k, kTextWidth, 255, 255, 255, 255, w.lines[k], 0);
    if (waiting()) serifu_icon_draw(win, w.icon_tex, kIconX, kIconY);
}

void nakama_offer(uint8_t* unit) {
    nakama_win_open(unit);
    char name[CHR::NAME_LEN + 1] = {};
    // The buffer is zeroed and one byte longer than the name field, so a name that fills the field
    // is still terminated.
    if (unit) std::memcpy(name, unit + CHR::OFF_NAME, CHR::NAME_LEN);
    char line[kNakamaLineSize];
    std::snprintf(line, sizeof line, "なんと　%sが　おきあがり", name);
    nakama_win_add_line(line);
    nakama_win_add_line("なかまに　なりたそうに　こちらをみている！");
    nakama_win_add_line("なかまに　してあげますか？");
    w.shown = 2;
}

int32_t nakama_offer_update() {
    switch (w.state) {
    case kRisen:
        ask();
        return 0;
    case kAsked:
        answered();
        return 0;
    case kNaming:
        naming();
        return 0;
    case kNamed:
        return named();
    case kJoined:
        // The confirm only changes the state; the update after it returns 1.
        if (key_trg & KEY_CONFIRM) w.state = kOver;
        return 0;
    default:
        return 1;
    }
}
