// The placement tab: the category buttons, the seats of the current category, the egg groups' text and buttons,
// and the handlers the character window calls for its clicks and for drags that end on the seats.
#include "castle/screens/siro_chr.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/scene/btl_panel.hpp"
#include "castle/castle_services.hpp"
#include "castle/screens/siro_tabs.hpp"
#include "castle/seats.hpp"
#include "castle/tamago_warming.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// Shows the seats of one category, siro_chr_cat, and turns clicks and drags into seating, removing
// and warming units. siro_chr_init loads the pictures, creates the painters and opens the
// character window; siro_chr_update then runs that window's input before it refreshes the text and
// buttons. The two painters read the seats afresh whenever they draw, whereas the category and
// button windows are built for one category and are rebuilt through panels_build when it changes.
// A unit lifted from a seat leaves it at once, and C.pick_cat and C.pick_seat remember where it
// came from.
constexpr int32_t kEggEvent = 158, kEggKind = 604, kBoardRemove = 3;
// kGroupStep runs from the top of one egg group to the top of the next: the groups start at 60 and
// 340, and each 2 by 2 block of cells is 160 high.
constexpr int32_t kCell = 80, kSeatX = 152, kSeatY = 60, kSeatColumn = 80, kGroupStep = 280;
constexpr int32_t kBgPriority = 14, kPainterPriority = 20, kHighlightPriority = 33;
constexpr int32_t kCatX = 4, kCatY = 12, kCatStep = 28, kCatW = 140, kCatH = 29, kCatLabelH = 32;
constexpr int32_t kCountX = 100, kUsableX = 128, kCountY = 8;
// The remove-all button of the rooms with one seat each lies between the last row of seats (to 540) and the
// command bar (from 587).
// An egg group's two lines of text stand under its seats (to 220), its buttons under them.
constexpr int32_t kButtonW = 78, kButtonH = 40, kButtonY = 202, kHazusuY = 544, kHazusuW = 152, kHazusuH = 40;
// Both lines of a group end above its buttons: the first stands at 60 + 164 = 224, the second at
// 242 in 16-pixel type, and the buttons start at 60 + 202 = 262.
constexpr int32_t kTextX = 150, kTextY = 164, kTextW = 170, kTextFont = 16, kTextLine = 18;
constexpr uint8_t kDim = 110, kButtonOff = 128;
constexpr uint32_t kHoverColour = 0x80FFFF00;
// The buttons' values: remove-all of group g is 2g + 1, warm of group g is 2g + 2 (the pending action 2 or 4).
constexpr int32_t kRemoveAll = 1, kWarm = 2;

// These values index both kImages and C.tex, so a new picture needs its name at the same place in
// kImages and its value before kImgCount.
enum ChrImage : int32_t {
    kImgBg1,
    kImgBg2,
    kImgBg3,
    kImgMasuOn,
    kImgMasuOff,
    kImgNameRoom,
    kImgWinBg,
    kImgAtatame,
    kImgInfo,
    kImgSelOff,
    kImgSelOn,
    kImgAreaBtn,
    kImgHazusu,
    kImgTamago,
    kImgCount,
};
constexpr const char* kImages[kImgCount] = {
    "CID_SIRO_CHR_BG_1",
    "CID_SIRO_CHR_BG_2",
    "CID_SIRO_CHR_BG_3",
    "CID_HAITI_MASU_ON",
    "CID_HAITI_MASU_OFF",
    "CID_HAITI_NAME_ROOM",
    "CID_SIRO_CHR_WIN_BG",
    "CID_ATATAME_WIN",
    "CID_BTL_SETUP_CHR_INFO",
    "CID_SIRO_CHR_SEL_ACT_OFF",
    "CID_SIRO_CHR_SEL_ACT_ON",
    "CID_SIRO_CHR_AREA_BTN",
    "CID_SIRO_CHR_AREA_BTN_HAZUSU",
    "CID_SIRO_CHR_AREA_BTN_TAMAGO",
};

struct PLACEMENT {
    int32_t built;
    TEX_DATA* tex[kImgCount];
    SPR_DATA* bg;
    SPR_DATA* seats;    // painter: the seats and their occupants
    SPR_DATA* cat_draw; // painter: the category buttons
    SPR_DATA* highlight[2];
    WAKU_WINDOW* cats;    // "W_AREA"
    WAKU_WINDOW* buttons; // "W_BTN"
    WAKU_WINDOW* text;    // the egg groups' lines
    std::string shown_text;
    uint32_t shown_buttons;      // which buttons could act when they were built, a bit a button value
    int32_t pick_cat, pick_seat; // where a unit lifted from a seat came from (-1 none)
} C = {};

bool is_egg_cat(int32_t c) {
    return c >= kCatEggFirst && c <= kCatEggLast;
}
bool confirmed() {
    return (key_trg & KEY_CONFIRM) != 0;
}
bool released() {
    return (key_hold & KEY_LBUTTON) == 0;
}
// 8 is two egg groups of four, 6 a single column and 12 two columns of six; siro_chr_seat_pos lays
// them out to match.
int32_t seats_shown(int32_t c) {
    return is_egg_cat(c) ? 8 : c >= kCatFarmFirst && c <= kCatFarmLast ? 6 : 12;
}
uint8_t* occupant(int32_t c, int32_t s) {
    const uint32_t id = siro_slots(c, s);
    return id ? chr_get_by_id(static_cast<int32_t>(id)) : nullptr;
}
bool egg(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0;
}

TEX_DATA* bg_of(int32_t c) {
    return C.tex[is_egg_cat(c) ? kImgBg2 : c >= kCatFarmFirst && c <= kCatFarmLast ? kImgBg3 : kImgBg1];
}

// The current category stays while it has a usable seat; otherwise the first shown that has one.
void category_settle() {
    int32_t cats[kSeatCats];
    const int32_t n = siro_chr_cats_shown(cats);
    // If no shown category has a usable seat, the loop below finds nothing and siro_chr_cat keeps
    // its value.
    if (std::find(cats, cats + n, siro_chr_cat) != cats + n && siro_chr_slot_count(siro_chr_cat) > 0) return;
    for (int32_t i = 0; i < n; i++)
        if (siro_chr_slot_count(cats[i]) > 0) {
            siro_chr_cat = cats[i];
            return;
        }
}

void unit_picture(const uint8_t* u, int32_t x, int32_t y, bool dim) {
    // An egg is drawn with the picture of kEggKind, whatever its own base kind.
    const CHR_GFX* g = chr_gfx_get(egg(u) ? kEggKind : plat::rd_i32(u, CHR::OFF_BASE_KIND));
    if (!g || !g->main) return;
    SPR_DATA s{};
    spr_reset(&s);
    sprite_fit_picture(&s, g->main);
    s.x = x, s.y = y, s.w = s.h = kCell;
    if (dim) s.r = s.g = s.b = kDim;
    spr_draw(&s);
}

void seats_draw(SPR_DATA*) {
    const int32_t c = siro_chr_cat;
    for (int32_t s = 0; s < seats_shown(c); s++) {
        int32_t x = 0, y = 0;
        siro_chr_seat_pos(c, s, &x, &y);
        sprite_draw_part(C.tex[siro_seat_usable(c, s) ? kImgMasuOn : kImgMasuOff], 0, 0, kCell, kCell, x, y);
        const uint8_t* u = occupant(c, s);
        if (!u) continue;
        const uint32_t state = chr_disp_state(u);
        // A busy occupant is dimmed under its badge; an egg shows one only while it is warmed.
        const bool badge =
            state != CHR::STATE_READY && state != CHR::STATE_SHOWN_TRAINING && (!egg(u) || state == CHR::STATE_WARMING);
        unit_picture(u, x, y, badge);
        // The badges lie one below another in the picture, 32 high and ordered by state: state 3
        // would be cut from y 96. The badge lands on the lowest 32 pixels of the cell.
        if (badge) sprite_draw_part(C.tex[kImgInfo], 0, 32 * static_cast<int32_t>(state), kCell, 32, x, y + kCell - 32);
    }
}

void cats_draw(SPR_DATA*) {
    int32_t cats[kSeatCats];
    const int32_t n = siro_chr_cats_shown(cats);
    for (int32_t i = 0; i < n; i++) {
        const int32_t c = cats[i], y = kCatY + kCatStep * i;
        sprite_draw_part(C.tex[c == siro_chr_cat ? kImgSelOn : kImgSelOff], 0, 0, kCatW, kCatH, kCatX, y);
        // The label is cut by category id while the button's place goes by its position in the
        // list, so hidden categories leave no gap and the labels still match.
        sprite_draw_part(C.tex[kImgAreaBtn], 0, kCatLabelH * c, kCatW, kCatH, kCatX, y);
        btl_num_draw(siro_cat_used(c), kCatX + kCountX, y + kCountY);
        btl_num_draw(siro_chr_slot_count(c), kCatX + kUsableX, y + kCountY);
        // Drawn last so that the shade covers the label and both numbers.
        if (siro_chr_slot_count(c) == 0) sprite_draw_rect(kCatX, y, kCatW, kCatH, 0, 0, 0, 128);
    }
}

// The line under an egg group: the turns left while it is warmed, the turns it would take when it is ready, or
// what is missing. A bar breaks it in two where one line would run past the seats' width.
std::string group_line(int32_t g, bool* red) {
    const int32_t c = siro_chr_cat;
    *red = false;
    std::string line;
    char number[32] = "";
    // Warming is asked first, since a group being warmed shows the turns left and not its status.
    if (siro_tamago_warming(c, g)) {
        sjis_cat_num(number, siro_tamago_group_turns_left(g), 1);
        return std::string("あと") + number + "ターン";
    }
    switch (siro_tamago_status(c, g)) {
    case 0:
        sjis_cat_num(number, siro_tamago_turns(g), 1);
        return std::string("孵化に必要な時間|") + number + "ターン";
    case 1:
        return "卵を配置して下さい";
    case 2:
        return "卵は１個だけです！";
    default:
        *red = true;
        return "卵を温めるキャラを|配置して下さい";
    }
}

void text_refresh() {
    std::string all;
    bool red[2] = {false, false};
    std::string lines[2];
    if (is_egg_cat(siro_chr_cat))
        for (int32_t g = 0; g < 2; g++) {
            lines[g] = group_line(g, &red[g]);
            // The red flag needs no place in this comparison text, as the one red message already
            // differs from the others by its words.
            all += lines[g] + "/";
        }
    if (all == C.shown_text && C.text) return;
    C.shown_text = all;
    waku_destroy(C.text);
    WAKU_WINDOW* w = C.text = waku_create();
    if (!w) return;
    waku_set_width(w, kTextW);
    waku_set_height(w, 576);
    waku_layout_grid(w, kTextFont, 1, 1, 0, 0, kTextW / kTextFont);
    waku_text_alloc(w, 512);
    waku_text_reset(w);
    waku_frame_off(w);
    // With the window at y 0, the y values printed below are screen positions: group 1 has its
    // first line at 60 + 280 + 164 = 504.
    waku_set_pos(w, kTextX, 0);
    waku_set_priority(w, kPainterPriority + 1);
    for (int32_t g = 0; g < 2 && !lines[g].empty(); g++) {
        const int32_t y = kSeatY + kGroupStep * g + kTextY;
        if (red[g]) waku_text_color(255, 64, 64, 255);
        const size_t bar = lines[g].find('|');
        waku_print(w, 0, y, lines[g].substr(0, bar).c_str());
        if (bar != std::string::npos) waku_print(w, 0, y + kTextLine, lines[g].substr(bar + 1).c_str());
        waku_text_color_reset();
    }
    waku_show(w);
}

// Whether a button can act now: an egg group's remove-all while the group is not warming, its warm button only
// when it is also ready.
bool button_enabled(int32_t value) {
    // Values 1 and 2 belong to group 0, 3 and 4 to group 1, and an even value - 1 means
    // remove-all. Outside the egg categories every value passes, so the single remove-all button
    // there is never disabled.
    const int32_t c = siro_chr_cat, g = (value - 1) / 2;
    if (!is_egg_cat(c)) return true;
    if (siro_tamago_warming(c, g)) return false;
    return (value - 1) % 2 == 0 || siro_tamago_ready(c, g);
}

uint32_t buttons_enabled() {
    uint32_t bits = 0;
    for (int32_t value = 1; value <= 4; value++)
        if (button_enabled(value)) bits |= 1u << value;
    return bits;
}

void buttons_build() {
    waku_destroy(C.buttons);
    C.shown_buttons = buttons_enabled();
    WAKU_WINDOW* w = C.buttons = waku_cell_window(16, 1, 4, 4, kPainterPriority + 1, "W_BTN");
    if (!w) return;
    const int32_t c = siro_chr_cat;
    int32_t index = 0;
    auto button = [&](int32_t value, int32_t image, int32_t x, int32_t y, int32_t bw, int32_t bh) {
        const bool enabled = button_enabled(value);
        // A disabled button keeps its cell; button_press checks button_enabled again and answers
        // with the error sound.
        waku_add_cell(w, index++, value, enabled ? 1 : 0, bw, bh, x, y);
        if (SPR_DATA* s = waku_sprite_alloc(w)) {
            spr_set_texture(s, C.tex[image]);
            sprite_cut(s, 0, 0, picture_width(C.tex[image]), picture_height(C.tex[image]));
            s->x = x, s->y = y, s->w = bw, s->h = bh;
            if (!enabled) s->r = s->g = s->b = kButtonOff;
            s->priority = w->priority;
            s->visible = 1;
        }
    };
    if (is_egg_cat(c)) {
        for (int32_t g = 0; g < 2; g++) {
            const int32_t y = kSeatY + kGroupStep * g + kButtonY;
            button(2 * g + kRemoveAll, kImgHazusu, kSeatX, y, kButtonW, kButtonH);
            button(2 * g + kWarm, kImgTamago, kSeatX + kSeatColumn, y, kButtonW, kButtonH);
        }
    } else {
        button(kRemoveAll, kImgHazusu, kSeatX, kHazusuY, kHazusuW, kHazusuH);
    }
    waku_items_end(w);
    waku_show(w);
}

void cats_build() {
    waku_destroy(C.cats);
    int32_t cats[kSeatCats];
    const int32_t n = siro_chr_cats_shown(cats);
    WAKU_WINDOW* w = C.cats = waku_cell_window(16, 1, std::max(n, 1), 8, kPainterPriority + 1, "W_AREA");
    if (!w) return;
    for (int32_t i = 0; i < n; i++) {
        // Keeps the shared category table in step with the button positions; categories not shown
        // keep the y they had.
        siro_slot_cat_tbl[cats[i]].y = kCatY + kCatStep * i;
        waku_add_cell(w, i, cats[i], 1, kCatW, kCatH, kCatX, kCatY + kCatStep * i);
    }
    waku_items_end(w);
    waku_show(w);
}

void panels_build() {
    // Comes first, because the steps below all work from siro_chr_cat.
    category_settle();
    if (C.bg) {
        spr_set_texture(C.bg, bg_of(siro_chr_cat));
        sprite_cut(C.bg, 0, 0, picture_width(bg_of(siro_chr_cat)), picture_height(bg_of(siro_chr_cat)));
    }
    cats_build();
    buttons_build();
    C.shown_text.clear();
    text_refresh();
}

const HIT_DATA* hover(WAKU_WINDOW* w, SPR_DATA* highlight) {
    const HIT_DATA* it = w && w->hit ? hit_current_item(w->hit) : nullptr;
    slot_hover_frame(highlight, it, kHighlightPriority, kHoverColour);
    return it;
}

SPR_DATA* painter(void (*draw)(SPR_DATA*)) {
    return spr_create_drawn(kPainterPriority, draw, true);
}

void drag_end() {
    C.pick_seat = -1;
    go_win_drop_end();
}

void lift(int32_t seat, uint8_t* u) {
    // Noted before siro_chr_remove takes the unit off its seat, since siro_chr_drag_from_slot
    // needs both values to put it back.
    C.pick_cat = siro_chr_cat;
    C.pick_seat = seat;
    siro_chr_remove(u);
    se_play(SEID_TORU);
    go_win_lift(u, kGoDragPlaceSlot);
}

void button_press(int32_t value) {
    const int32_t g = (value - 1) / 2;
    if (!button_enabled(value)) {
        se_play(SEID_SYS_ERR);
        return;
    }
    if ((value - 1) % 2 == 0) {
        siro_group_clear(g);
        se_play(SEID_SYS_OK);
        go_win_rows_refresh();
        return;
    }
    se_play(SEID_SYS_OK);
    // Gives 2 for group 0 and 4 for group 1, the same as the warm buttons' values. Nothing is
    // warmed at this point: the action is only stored, the hit areas are suspended and the
    // dialogue state is set.
    siro_chr_action = 2 * (g + 1);
    hit_suspend_all();
    go_win_dialog_state = 110;
}

// What a drop ends in, the two drags alike: the remove board, another board, a seat, or nothing (-1, the
// caller decides). 1 while the button is still held.
int32_t drop(uint8_t* u, bool from_seat) {
    int32_t cx = 0, cy = 0;
    // The order of the tests decides a release: the remove board wins, then another board, then a
    // seat. A target below 0 means that no board was hit.
    const int32_t target = wdrop_hit(&cx, &cy);
    const int32_t seat = siro_chr_seat_at(mouse_x, mouse_y);
    if (!released()) {
        // The drag point the character window judges the release at.
        chr_drag.mouse_x = mouse_x, chr_drag.mouse_y = mouse_y;
        if (seat >= 0) siro_chr_seat_pos(siro_chr_cat, seat, &chr_drag.icon_x, &chr_drag.icon_y);
        return 1;
    }
    if (target == kBoardRemove) {
        siro_chr_remove(u);
        se_play(SEID_MA_OK);
        drag_end();
        return 0;
    }
    if (target >= 0) {
        se_play(SEID_HANASU);
        drag_end();
        return 0;
    }
    if (seat < 0) return -1;
    if (u && siro_seat_try(seat, u)) {
        se_play(SEID_OKU);
        drag_end();
    } else {
        se_play(SEID_SYS_ERR);
        if (from_seat)
            drag_end();
        else
            go_win_drag_state = kGoDragRefused;
    }
    return 0;
}

} // namespace

int32_t siro_chr_cats_shown(int32_t* cats) {
    // The array needs room for 9 + 2 entries and the egg categories; callers here size it with
    // kSeatCats. The order filled in is also the order of the buttons down the screen.
    int32_t n = 0;
    for (int32_t c = 0; c <= 8; c++) cats[n++] = c;
    if (unlock_evt406()) cats[n++] = kCatHogeki, cats[n++] = kCatDojo;
    if (unlock_breeding())
        for (int32_t c = kCatEggFirst; c <= kCatEggLast; c++) cats[n++] = c;
    return n;
}

void siro_chr_seat_pos(int32_t cat, int32_t seat, int32_t* x, int32_t* y) {
    // Egg seats fill groups of four, column by column: seat 5 is place 1 of group 1, so x is 152
    // and y is 60 + 80 + 280 = 420. Other rooms fill columns of six: seat 7 lands at 232, 140.
    if (is_egg_cat(cat)) {
        const int32_t g = seat / 4, i = seat % 4;
        *x = kSeatX + kSeatColumn * (i / 2);
        *y = kSeatY + kCell * (i % 2) + kGroupStep * g;
        return;
    }
    *x = kSeatX + kSeatColumn * (seat / 6);
    *y = kSeatY + kCell * (seat % 6);
}

int32_t siro_chr_seat_at(int32_t x, int32_t y) {
    for (int32_t s = 0; s < seats_shown(siro_chr_cat); s++) {
        int32_t sx = 0, sy = 0;
        siro_chr_seat_pos(siro_chr_cat, s, &sx, &sy);
        // The far edges are excluded, so a point on the border of two touching cells belongs to
        // one seat. Seats that are not usable are found too.
        if (x >= sx && x < sx + kCell && y >= sy && y < sy + kCell) return s;
    }
    return -1;
}

// Can be called again while the tab is open: textures and painters are made only if missing, the
// block under C.built runs once until siro_chr_term, and the panels are rebuilt every time.
void siro_chr_init() {
    for (int32_t i = 0; i < kImgCount; i++)
        if (!C.tex[i]) C.tex[i] = tex_load(kImages[i]);
    // The background picture depends on the category, so the category is settled before bg_of is
    // asked.
    category_settle();
    TEX_DATA* bg = bg_of(siro_chr_cat);
    if (!C.bg) C.bg = sprite_new_cut(bg, 0, 0, picture_width(bg), picture_height(bg), kBgPriority);
    if (C.bg) C.bg->visible = 1;
    if (!C.seats) C.seats = painter(seats_draw);
    if (!C.cat_draw) C.cat_draw = painter(cats_draw);
    for (SPR_DATA*& h : C.highlight) slot_sprite_take(h);
    if (!C.built) {
        C.built = 1;
        // Zero would name a real seat, so the value for none has to be set explicitly.
        C.pick_seat = -1;
        if (sys_para) {
            plat::wr_u32(sys_para, SP::OFF_LIST_CLASS_OVERRIDE, 0);
            plat::wr_u32(sys_para, SP::OFF_LIST_EXCL_MODE, 0);
        }
        chr_list_build();
        go_win_open(kGoWinPlacement);
        wdrop_open(kWdropCastlePosts, 0);
    }
    panels_build();
}

void siro_chr_term() {
    if (!C.built) return;
    go_win_close();
    wdrop_close();
    chr_drag_release();
    go_win_drag_state = kGoDragIdle;
    go_win_dialog_state = 0;
    // The pointers are nulled as well as released, because siro_chr_init creates only what is
    // null.
    for (WAKU_WINDOW** w : {&C.cats, &C.buttons, &C.text}) {
        waku_destroy(*w);
        *w = nullptr;
    }
    for (SPR_DATA** s : {&C.bg, &C.seats, &C.cat_draw, &C.highlight[0], &C.highlight[1]}) {
        spr_release(*s);
        *s = nullptr;
    }
    for (TEX_DATA*& t : C.tex) {
        tex_release(t);
        t = nullptr;
    }
    C.shown_text.clear();
    C.built = 0;
}

void siro_chr_update() {
    if (serifu_active()) return;
    const bool usable = siro_chr_cat_count() > 0;
    // Until the save marks this event as seen, an egg category starts it and skips the rest of the
    // frame. Without save data the event is left out.
    if (is_egg_cat(siro_chr_cat) && usable && sys_para && !sys_para[SP::OFF_EVENT_SEEN + kEggEvent]) {
        serifu_play_event(kEggEvent);
        return;
    }
    hover(C.cats, C.highlight[0]);
    hover(C.buttons, C.highlight[1]);
    go_win_input();
    go_win_update();
    text_refresh();
    // Compared after the input has run, so an egg seated or removed in this frame already changes
    // the buttons.
    if (buttons_enabled() != C.shown_buttons) buttons_build();
}

void siro_chr_click() {
    if (!confirmed()) return;
    const int32_t seat = siro_chr_seat_at(mouse_x, mouse_y);
    // A click on a seat ends here even when the seat is empty or its occupant may not be moved, so
    // seats win over the buttons below.
    if (seat >= 0) {
        uint8_t* u = occupant(siro_chr_cat, seat);
        if (u && siro_chr_can_sit(u)) lift(seat, u);
        return;
    }
    if (const HIT_DATA* it = C.cats && C.cats->hit ? hit_current_item(C.cats->hit) : nullptr) {
        if (siro_cat_room_count(it->value1) > 0) {
            se_play(SEID_SYS_OK);
            // The value is taken before panels_build, which destroys the window this item belongs
            // to, so the item must not be read afterwards. panels_build may also move on to the
            // first usable category when the chosen one has rooms but no usable seat.
            siro_chr_cat = it->value1;
            panels_build();
        } else {
            se_play(SEID_SYS_OK);
        }
        return;
    }
    if (const HIT_DATA* it = C.buttons && C.buttons->hit ? hit_current_item(C.buttons->hit) : nullptr)
        button_press(it->value1);
}

void siro_chr_drag_from_list() {
    if (drop(chr_drag.chr, false) >= 0) return;
    se_play(SEID_HANASU);
    drag_end();
}

void siro_chr_drag_from_slot() {
    uint8_t* u = chr_drag.chr;
    if (drop(u, true) >= 0) return;
    // Let go beside the seats: back to the seat it was lifted from.
    if (u && C.pick_seat >= 0) siro_seat_place(C.pick_cat, C.pick_seat, u);
    C.pick_seat = -1;
    se_play(SEID_HANASU);
    drag_end();
}
