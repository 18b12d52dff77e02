// The conversation window's halves and its test mode.
#include "ui/story/kaiwa.hpp"

#include <cstdio>

#include "battle/scene/btl_scene_services.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_services.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/sprite_cut.hpp"

// Runs a two-speaker conversation window, with a test mode on top. Each half owns its sprites,
// pictures and text window from kais_create to kais_release. The test steps only load portraits
// and set the shown flags; nothing changes on screen until kais_place turns those flags into
// sprite positions and visibility. The text is drawn into the half's window, which its text sprite
// then shows over the board.
KAIS_HALF kais_test_half[2];

namespace {

constexpr int32_t kBoardY = 500, kTextY = 20, kPortraitY = 80;
constexpr int32_t kWinW = 512, kWinH = 128;
// The shift brings the right portrait from x 640 to 480, so its 800 pixels end at the screen's
// right edge, 1280.
constexpr int32_t kPortraitW = 800, kPortraitH = 640, kMirrorShift = 160;
constexpr int32_t kBoardW = 400, kBoardH = 124;
constexpr int32_t kPortraitPriority = 59, kBoardPriority = 61, kTextPriority = 63, kBgPriority = 58;
// Each 32-byte part of the text takes its own line (drawn at one place, the parts would lie over each other).
constexpr int32_t kTextLines = 3, kTextLineStep = 26;
constexpr int32_t kTestFaces = 5;
constexpr int32_t kLeaveMode = 15;

// The test mode: its background, its step (0, 1 the left speaker talks, 2 the right one) and the next test
// portrait, which is kept from one visit to the next.
SPR_DATA* test_bg = nullptr;
TEX_DATA* test_bg_tex = nullptr;
int32_t test_step = 0;
int32_t test_face = 0;

KAIS_HALF& left = kais_test_half[0];
KAIS_HALF& right = kais_test_half[1];

// The sprite shows the first w x h of its picture at that size; hidden without a picture.
void put(SPR_DATA* s, TEX_DATA* tex, int32_t x, int32_t y, int32_t w, int32_t h, int32_t priority) {
    spr_set_texture(s, tex);
    sprite_show_part(s, x, y, 0, 0, w, h, priority);
    s->visible = tex ? 1 : 0;
}

} // namespace

// The half is overwritten without releasing anything, so one already in use must go through
// kais_release first. Both shown flags start at 0 and portrait_tex at null.
void kais_create(KAIS_HALF* half, int32_t side, int32_t mirrored, int32_t portrait_x, int32_t board_x, int32_t text_x) {
    if (!half) return;
    *half = KAIS_HALF{};
    half->side = side;
    half->mirrored = mirrored;
    half->portrait_x = portrait_x, half->portrait_y = kPortraitY;
    half->board_x = board_x, half->board_y = kBoardY;
    half->text_x = text_x, half->text_y = kTextY;
    half->portrait = spr_create();
    half->board = spr_create();
    half->text = spr_create();
    half->board_tex = tex_load(mirrored ? "CID_SERIFU_ITA_REV" : "CID_SERIFU_ITA_2");
    half->win = win_create(kWinW, kWinH, "KAIS");
}

void kais_release(KAIS_HALF* half) {
    if (!half) return;
    for (SPR_DATA** s : {&half->portrait, &half->board, &half->text}) {
        spr_release(*s);
        *s = nullptr;
    }
    for (TEX_DATA** t : {&half->board_tex, &half->portrait_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    if (half->win) {
        half->win->redraw = 0;
        // The window is not freed here but marked with a delay, and the half forgets it at once,
        // so a later kais_draw_text returns early.
        half->win->release_delay = 2;
        half->win = nullptr;
    }
}

// Each sprite is hidden first and shown again only if its flag is set, so clearing a flag is
// enough to take it off the screen.
void kais_place(KAIS_HALF* half) {
    if (!half) return;
    if (SPR_DATA* s = half->portrait) {
        s->visible = 0;
        if (half->portrait_shown) {
            const int32_t x = half->mirrored ? half->portrait_x - kMirrorShift : half->portrait_x;
            // Adding the side gives the left portrait 60 and the right one 59, which settles their
            // order where they overlap, from x 480 to 800.
            put(s, half->portrait_tex, x, half->portrait_y, kPortraitW, kPortraitH, kPortraitPriority + half->side);
            s->mirror = half->mirrored ? 1 : 0;
        }
    }
    if (SPR_DATA* s = half->board) {
        s->visible = 0;
        if (half->board_shown) put(s, half->board_tex, half->board_x, half->board_y, kBoardW, kBoardH, kBoardPriority);
    }
    if (SPR_DATA* s = half->text) {
        s->visible = 0;
        if (half->board_shown) {
            // The text sprite covers the board exactly; the text's own margin comes from text_x
            // and text_y inside the window.
            put(s, half->win ? half->win->target : nullptr, half->board_x, half->board_y, kBoardW, kBoardH,
                kTextPriority);
            s->filter = 1;
        }
    }
}

// The old text is wiped first, so a null or empty text just clears the board. Lines start at y 20,
// 46 and 72.
void kais_draw_text(KAIS_HALF* half, const char* text) {
    if (!half || !half->win) return;
    if (half->win->target && half->win->target->texture) half->win->target->texture->Fill(0);
    for (int32_t k = 0; k < kTextLines; k++) {
        const char* line = text_line_slice(text ? text : "", k);
        if (line[0]) btl_text_draw(half->win, half->text_x, half->text_y + kTextLineStep * k, line);
    }
}

// Both halves draw on one counter, which runs from 00 to 04 and wraps. On a first visit the left
// speaker gets 00, the right one 01, then the left one 02.
void kais_next_test_face(KAIS_HALF* half) {
    if (!half) return;
    char label[32];
    std::snprintf(label, sizeof(label), "CID_TEST_CHR_%02d", test_face);
    tex_release(half->portrait_tex);
    half->portrait_tex = tex_load(label);
    test_face = (test_face + 1) % kTestFaces;
}

void kais_test_enter() {
    test_bg_tex = tex_load("CID_KAISO_BG");
    test_bg = spr_create();
    if (test_bg) {
        spr_set_texture(test_bg, test_bg_tex);
        spr_fit_texture(test_bg);
        test_bg->x = test_bg->y = 0;
        test_bg->priority = kBgPriority;
        test_bg->visible = test_bg_tex ? 1 : 0;
    }
    test_step = 0;
    kais_create(&left, 1, 0, 0, 426, 40);
    kais_create(&right, 0, 1, 640, 458, 24);
    // Face and text must come after kais_create, which would wipe the portrait and replace the
    // window. The right half gets its face only on the first confirm.
    kais_next_test_face(&left);
    kais_draw_text(&left, "あいうえお");
    kais_draw_text(&right, "かきくけこ");
}

void kais_test_update() {
    // Cancel is tested first and returns, so a confirm in the same frame has no effect.
    if (key_trg & KEY_CANCEL) {
        main_mode_request(kLeaveMode);
        return;
    }
    switch (test_step) {
    // Runs once after each enter and needs no key: the left speaker appears by itself, then steps
    // 1 and 2 alternate.
    case 0:
        test_step = 1;
        left.portrait_shown = left.board_shown = 1;
        break;
    case 1:
        if (!(key_trg & KEY_CONFIRM)) break;
        test_step = 2;
        kais_next_test_face(&right);
        right.portrait_shown = right.board_shown = 1;
        // Only the board goes; the silent speaker's portrait stays on screen.
        left.board_shown = 0;
        break;
    default:
        if (!(key_trg & KEY_CONFIRM)) break;
        test_step = 1;
        kais_next_test_face(&left);
        right.board_shown = 0;
        left.portrait_shown = left.board_shown = 1;
        break;
    }
}

// test_face is not reset, so the next visit goes on with the following portrait.
void kais_test_leave() {
    tex_release(test_bg_tex);
    spr_release(test_bg);
    test_bg_tex = nullptr;
    test_bg = nullptr;
    kais_release(&left);
    kais_release(&right);
}
