// The figure commands: unit pictures with their shadows in places 1-3, the side figures of places 0-9, and the
// figures' fade-out.
#include <cstdint>

#include "data/para_dat.hpp"
#include "gfx/sprite_pool.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/event/event_runner.hpp"

namespace {

EVENT_RUNNER& R = event_runner;
EVENT_PICS& P = event_pics;

constexpr int32_t kWideKind = 1175; // a figure too wide for the places: it stands at the left
constexpr int32_t kShadowAlpha = 160;
constexpr int32_t kSideSize = 680;

struct Spot {
    int32_t x, y;
};
// By size (large, small), layout (3 places, 2 places) and place 1-3.
constexpr Spot kSpots[2][2][3] = {
    {{{152, 62}, {312, 62}, {472, 62}}, {{212, 62}, {312, 62}, {412, 62}}},
    {{{244, 134}, {372, 134}, {500, 134}}, {{292, 134}, {372, 134}, {452, 134}}},
};

int32_t place_of(int32_t slot) {
    return slot >= 0 && slot < kEventFigurePlaces ? slot : 0;
}

// The figure row's priority of a place, figure or shadow, with the layer marks.
int32_t figure_priority(int32_t place, bool shadow) {
    int32_t base = kPriFigure;
    if (R.upper_layer)
        base = kPriFigureHigh;
    else if (R.lower_layer)
        base = kPriFigureLow;
    return base + 2 * place - (shadow ? 1 : 0);
}

void clear_marks() {
    R.upper_layer = R.lower_layer = 0;
}

void set_pos(EVENT_PIC& p, int32_t x, int32_t y) {
    if (!p.spr) return;
    p.spr->x = x;
    p.spr->y = y;
}

} // namespace

void event_exec_figure(int32_t code) {
    const int32_t place = place_of(R.pic_slot);
    const bool large = R.large_figure != 0;
    EVENT_PIC& fig = P.figure[place];
    EVENT_PIC& shadow = P.shadow[place];
    event_pic_load(fig, large ? chr_cid_sd_a_cur() : chr_cid_sd_b_cur(), figure_priority(place, false), false);
    event_pic_load(shadow, large ? chr_cid_sd_a_k_cur() : chr_cid_sd_b_k_cur(), figure_priority(place, true), false);
    clear_marks();
    Spot at{0, 64};
    if (static_cast<int32_t>(event_sel_kind) != kWideKind) {
        const int32_t layout = R.figure_layout == 2 ? 1 : 0;
        const int32_t i = place >= 1 && place <= 3 ? place - 1 : 0;
        at = kSpots[large ? 0 : 1][layout][i];
    }
    set_pos(fig, at.x, at.y);
    set_pos(shadow, at.x, at.y);
    event_pic_alpha(shadow, kShadowAlpha);
    event_alpha_record(code, place);
    R.line++;
}

void event_exec_figure_off(int32_t code) {
    const int32_t first = code == kEvSdzOff ? 1 : place_of(R.pic_slot);
    const int32_t last = code == kEvSdzOff ? 3 : first;
    for (int32_t place = first; place <= last; place++) {
        event_pic_release(P.figure[place]);
        event_pic_release(P.shadow[place]);
    }
    R.line++;
}

void event_exec_figure_fade(int32_t) {
    R.line++;
    event_wait_begin(8);
}

int32_t event_wait_figure_fade() {
    const int32_t place = place_of(R.pic_slot);
    const int32_t p = event_fade_progress(kEventSlowFade);
    event_pic_alpha(P.figure[place], 255 - p);
    event_pic_alpha(P.shadow[place], 255 - p);
    if (p < 255) return 0;
    event_pic_release(P.figure[place]);
    event_pic_release(P.shadow[place]);
    return 1;
}

// CSD_L1 .. CSD_R5 and their _IN forms: the talk portrait of the speaker, the right-hand places drawn mirrored.
void event_exec_side(int32_t code) {
    const int32_t place = place_of(R.pic_slot);
    EVENT_PIC& fig = P.figure[place];
    event_pic_load(fig, chr_cid_talk(static_cast<int32_t>(event_sel_kind)), figure_priority(place, false), false);
    clear_marks();
    if (fig.spr) {
        fig.spr->src_x = fig.spr->src_y = 0;
        fig.spr->src_w = fig.spr->w = kSideSize;
        fig.spr->src_h = fig.spr->h = kSideSize;
        fig.spr->mirror = place >= 5 ? 1 : 0;
    }
    set_pos(fig, place < 5 ? (place - 4) * 128 : (14 - place) * 128, 60);
    event_alpha_record(code, place);
    R.line++;
}

void event_exec_side_off(int32_t) {
    event_pic_release(P.figure[place_of(R.pic_slot)]);
    R.line++;
}
