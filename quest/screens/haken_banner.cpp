/*
 * Shows full-screen banners for the start and the return of an expedition, one at a time. Opening
 * one closes the last, because the window, the picture and the black sprite are shared, while the
 * state and timers are kept apart for each kind. The kind travels in the window's first user word,
 * from which the draw callbacks find their record. A start banner needs both its update and its
 * drawing: the update advances the timers and begins the slide out, but the drawing ends each
 * slide. A return banner has no slide and stays until it is closed or replaced.
 */
#include "quest/screens/haken_banner.hpp"

#include <algorithm>
#include <cstring>

#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/fade.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/haken_clock.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_names.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

HAKEN_BANNER haken_banner_rec;
HAKEN_BANNER tansaku_banner_rec;
WAKU_WINDOW* haken_banner_win = nullptr;

namespace {

// A start banner passes through these in order; update() treats any value past kSlideOut as
// finished.
enum BannerState : int32_t { kSlideIn = 0, kHold = 1, kSlideOut = 2, kDone = 3 };
enum BannerKind : uint32_t { kDispatch = 0, kExploration = 1 };

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kWinX = 2, kWinY = 4, kWinPriority = 122, kBlackPriority = 121;
// Counted in frame_step() units: 1920 over 120 frames is 16 a frame.
constexpr int32_t kHoldLength = 1920; // two seconds at 60 frames
constexpr int32_t kFace = 80;
constexpr int32_t kNameFont = 26, kTextFont = 20;

// The banner's picture and the black behind it, owned while a banner shows.
TEX_DATA* picture = nullptr;
SPR_DATA* black = nullptr;

HAKEN_BANNER& rec_of(uint32_t kind) {
    return kind == kExploration ? tansaku_banner_rec : haken_banner_rec;
}

// Marks the banner's text and its off-screen window for drawing again.
void banner_text_dirty() {
    // With no window open there is nothing to mark, so haken_banner_tick may be called between
    // banners.
    if (!haken_banner_win) return;
    haken_banner_win->clear_req = 1;
    if (haken_banner_win->surface) haken_banner_win->surface->redraw = 1;
}

// The party of a map with a size kept within 1..10: a broken size counts the leading ids whose units exist.
int32_t party_of(const uint8_t* map, int32_t* ids) {
    if (!map) return 0;
    int32_t size = plat::rd_i32(map, TIZU::OFF_PARTY_SIZE);
    // All ids are read whatever the stored size says, because the recount below needs them. For a
    // null map the array is left unfilled and the size 0 must stop the caller.
    for (uint32_t i = 0; i < TIZU::PARTY_MAX; i++) ids[i] = plat::rd_i32(map, TIZU::OFF_PARTY + 4 * i);
    if (size < 1 || size > static_cast<int32_t>(TIZU::PARTY_MAX)) {
        // Counting stops at the first id without a unit, so units behind a gap are left out.
        size = 0;
        while (size < static_cast<int32_t>(TIZU::PARTY_MAX) && chr_get_by_id(ids[size])) size++;
    }
    return size;
}

// The faces in a row at y, the first at `right` + size x s / 2 - s, each next one s to the left.
void faces(const uint8_t* map, int32_t right, int32_t y, int32_t shift_8, int32_t shift_9) {
    int32_t ids[TIZU::PARTY_MAX];
    const int32_t size = party_of(map, ids);
    if (size <= 0) return;
    // The step shrinks so that the row stays near 600 pixels: four faces step by 80, eight by 75,
    // ten by 60. The pictures keep their 80 pixels, so from eight on each face covers the left
    // edge of the one before.
    const int32_t s = std::min(600 / size, kFace);
    // With four faces the first lies at right + 160 - 80 = right + 80 and the last at right - 160,
    // which centres the row on `right`.
    int32_t x = right + size * s / 2 - s;
    if (size == 8) x -= shift_8;
    if (size >= 9) x -= shift_9;
    for (int32_t i = 0; i < size; i++, x -= s) {
        const uint8_t* u = chr_get_by_id(ids[i]);
        // A missing unit or picture leaves its place empty, since x moves on in the loop header.
        const CHR_GFX* g = u ? chr_gfx_get(plat::rd_i32(u, CHR::OFF_KIND)) : nullptr;
        if (g) sprite_draw_scaled(g->main, x, y, kFace, kFace);
    }
}

// A map's name centred on x in 26-pixel characters.
void name_centred(WIN_DATA* surface, const uint8_t* map, int32_t centre, int32_t y) {
    const char* name = map ? tizu_name(map) : nullptr;
    if (!name || !*name) return;
    // Counts half a character's width per byte, which fits text with two bytes to a full-width
    // character: five of them are 10 bytes, 130 pixels, and start 65 left of the centre.
    const int32_t width = static_cast<int32_t>(std::strlen(name)) * kNameFont / 2;
    font_draw_text(surface, kNameFont, centre - width / 2, y, width, 255, 255, 255, 255, name, 0);
}

void draw_start(WIN_DATA* surface, WAKU_WINDOW* w) {
    const uint32_t kind = w->user_words[0];
    HAKEN_BANNER& b = rec_of(kind);
    // The slide runs at twice the fade timer: at 16 units a frame, fade is 128 after eight frames
    // and 256 is cut to 255, which ends the slide.
    const int32_t a = std::min(2 * b.fade, 255);
    if (a >= 255) {
        if (b.state == kSlideIn) b.state = kHold;
        if (b.state == kSlideOut) b.state = kDone;
    }
    const bool entering = b.state == kSlideIn || b.state == kHold;
    // Entering, the offset runs from -127 to 0 while the black cover goes from 255 to 0; leaving,
    // it runs from 0 to 127 while the cover returns. Holding uses the entering formula with a at
    // 255, so the picture rests at 0 uncovered.
    const int32_t offset = entering ? (a - 255) / 2 : a / 2;
    const int32_t overlay = entering ? 255 - a : a;
    // A start banner takes its map from the save's run map; the record's map_id is set for return
    // banners only.
    const int32_t id = sys_para ? plat::rd_i32(sys_para, SP::OFF_RUN_MAP) : 0;
    const uint8_t* map = tizu_find(id);

    sprite_draw_scaled(picture, offset, 0, kScreenW, kScreenH);
    name_centred(surface, map, 640 + offset, 284);
    font_draw_text(surface, kTextFont, 400 + offset, 348, 200, 255, 255, 255, 255, "帰還時間", 0);
    const bool dispatch = kind == kDispatch;
    char line[160] = "";
    sjis_cat_num(line, dispatch ? haken_minutes(id) : tansaku_minutes(id), 1);
    std::strcat(line, "分　か　");
    sjis_cat_num(line, dispatch ? haken_turns(id) : tansaku_turns(id), 1);
    std::strcat(line, "ターン　か　");
    sjis_cat_num(line, dispatch ? haken_advances(id) : tansaku_advances(id), 1);
    std::strcat(line, "前進");
    font_draw_text(surface, kTextFont, 420 + offset, 372, 800, 255, 255, 255, 255, line, 0);
    faces(map, 640 + offset, 420, 6, 12);
    // Drawn last so that the black covers the texts and faces as well as the picture.
    sprite_draw_rect(0, 0, kScreenW, kScreenH, 0, 0, 0, static_cast<uint8_t>(std::clamp(overlay, 0, 255)));
}

// Takes the map from the record and centres name and faces on x = 960, the middle of the screen's
// right half.
void draw_return(WIN_DATA* surface, WAKU_WINDOW* w) {
    HAKEN_BANNER& b = rec_of(w->user_words[0]);
    if (b.state == kSlideIn) b.state = kHold;
    const uint8_t* map = tizu_find(b.map_id);
    sprite_draw_scaled(picture, 0, 0, kScreenW, kScreenH);
    name_centred(surface, map, 960, 216);
    faces(map, 960, 286, 16, 16);
}

void open(uint32_t kind, const char* label, void (*draw)(WIN_DATA*, WAKU_WINDOW*)) {
    // Must come first: the pointers to the old window, picture and sprite are overwritten below.
    haken_banner_close();
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    haken_banner_win = w;
    w->cursor_off = 1;
    waku_set_width(w, kScreenW);
    waku_set_height(w, kScreenH);
    waku_layout_text(w, kTextFont, 1, 1);
    waku_text_alloc(w, 64);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, kWinX, kWinY);
    waku_set_priority(w, kWinPriority);
    // Set before the window is shown, because the draw callback picks its record by it.
    w->user_words[0] = kind;
    w->draw_after = draw;
    waku_items_begin(w);
    waku_items_end(w);
    picture = tex_load(label);
    black = spr_create();
    if (black) {
        black->x = black->y = 0;
        black->w = black->src_w = kScreenW;
        black->h = black->src_h = kScreenH;
        black->r = black->g = black->b = 0;
        black->priority = kBlackPriority;
        black->visible = 1;
    }
    waku_show(w);
    banner_text_dirty();
}

void start(uint32_t kind, const char* label) {
    // Without the reset, a record left at kDone by the last banner would end the new one at once.
    rec_of(kind) = HAKEN_BANNER{};
    open(kind, label, draw_start);
}

int32_t update(uint32_t kind) {
    HAKEN_BANNER& b = rec_of(kind);
    const int32_t step = frame_step();
    switch (b.state) {
    case kSlideIn:
    case kSlideOut:
        b.fade += step;
        banner_text_dirty();
        return 0;
    case kHold:
        if ((key_trg & KEY_CONFIRM) || b.hold >= kHoldLength) {
            // The slide out counts from 0 again; with the old value the next drawing would end it
            // immediately.
            b.fade = 0;
            b.state = kSlideOut;
            return 0;
        }
        b.hold += step;
        // The fade keeps growing during the hold without effect, as the drawing cuts it at 255.
        b.fade += step;
        banner_text_dirty();
        return 0;
    default:
        // The state stays kDone, so further calls set the black and return 1 again.
        fade_set_black();
        return 1;
    }
}

void end(uint32_t kind, int32_t map_id, const char* clear, const char* miss) {
    HAKEN_BANNER& b = rec_of(kind);
    b = HAKEN_BANNER{};
    // Set after the reset, which clears it, and before the drawing that looks the map up.
    b.map_id = map_id;
    const uint8_t* map = tizu_find(map_id);
    // A map that can no longer be found counts as a miss.
    const bool won = map && (map[TIZU::OFF_STATE] & TIZU::S_TRIP_OK) != 0;
    open(kind, won ? clear : miss, draw_return);
}

} // namespace

void haken_banner_start() {
    start(kDispatch, "CID_HAKEN_ST");
}
void tansaku_banner_start() {
    start(kExploration, "CID_TANSAKU_ST");
}
int32_t haken_banner_update() {
    return update(kDispatch);
}
int32_t tansaku_banner_update() {
    return update(kExploration);
}
void haken_banner_end(int32_t map_id) {
    end(kDispatch, map_id, "CID_HAKEN_ED_CLR", "CID_HAKEN_ED_MISS");
}
void tansaku_banner_end(int32_t map_id) {
    end(kExploration, map_id, "CID_TANSAKU_ED_CLR", "CID_TANSAKU_ED_MISS");
}

// The window goes before the picture, since its draw callback uses the picture. The pointers are
// cleared so that a later close or open does not release the same objects twice.
void haken_banner_close() {
    if (haken_banner_win) {
        waku_hide(haken_banner_win);
        waku_destroy(haken_banner_win);
        haken_banner_win = nullptr;
    }
    tex_release(picture);
    picture = nullptr;
    spr_release(black);
    black = nullptr;
}

// A return banner marks itself only when it opens; later redraws are requested here.
void haken_banner_tick() {
    banner_text_dirty();
}
