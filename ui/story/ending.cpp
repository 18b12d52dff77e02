// The ending's timeline: its tick clock, the pages' states with their fades, slides and zoom, the title page's name
// plates, the icon strips' motion, and what the ending loads and gives back.
#include "ui/story/ending.hpp"

#include <algorithm>
#include <iterator>

#include "castle/castle_services.hpp"
#include "data/chr_gfx.hpp"
#include "data/para_dat.hpp"
#include "gfx/fade.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/story/picture_size.hpp"

ENDING_WORK ending_work;

namespace {

ENDING_WORK& ew = ending_work;

constexpr int32_t kScreenW = 1280, kScreenH = 720;
constexpr int32_t kWinW = 2048, kWinH = 1024;
constexpr int32_t kBackPriority = 179, kPagePriority = 181;
// The name plates stand above the page, which covers the whole screen: their own layer keeps their priority.
constexpr int32_t kPlatePriority = 78, kPlateLayer = 1;
constexpr int32_t kSlideFrom = 160, kSlideStep = 8, kZoomStep = 8;
constexpr int32_t kStripStep = 4, kIcon = 80;
constexpr int32_t kConfirmRow = 2; // confirm ends the ending from the second heroine page on
constexpr int32_t kTopGroups[] = {1, 2, 3, 4, 5, 6, 7}, kBottomGroups[] = {10, 11};

// The title page's four name plates: rows a to b of the plate picture, 32 pixels a row.
constexpr int32_t kPlateW = 330, kPlateRowH = 32, kPlateX = 96, kPlateMidY = 424;
constexpr int32_t kPlateFade = 15, kPlateShown = 120, kPlateEnd = kPlateShown + kPlateFade;
struct PlateRows {
    int32_t a, b;
};
constexpr PlateRows kPlates[] = {{0, 2}, {2, 11}, {15, 17}, {17, 23}};
constexpr int32_t kPlateCount = static_cast<int32_t>(std::size(kPlates));

bool set_up = false; // something is loaded: ending_release has work to do

const ENDING_ROW& cur_row() {
    return ending_row_tbl[std::clamp(ew.row, 0, kEndingRows - 1)];
}

// About 1/60 s: sixteen milliseconds, sixty to each whole second.
int32_t clock_ticks() {
    const int32_t ms = std::max(frame_time_ms(), 0);
    return ms % 1000 / 16 + 60 * (ms / 1000);
}

int32_t ramp(int32_t t, int32_t duration) {
    if (duration <= 0) return 255;
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(t) * 255 / duration, 0, 255));
}

void build_list(int32_t strip, const int32_t* groups, size_t count) {
    int32_t n = 0;
    for (size_t g = 0; g < count; g++) {
        const int32_t* ids = ending_strip_tbl[groups[g]];
        for (int32_t i = 0; i < kEndingStripGroupSize && ids[i] > 0 && n < kEndingListMax; i++)
            ew.list[strip][n++] = ids[i];
    }
    ew.list_count[strip] = n;
}

// A hidden sprite at the screen's corner showing its whole picture at w x h.
SPR_DATA* make_sprite(TEX_DATA* tex, int32_t w, int32_t h, int32_t priority) {
    SPR_DATA* s = spr_create();
    if (!s) return nullptr;
    spr_set_texture(s, tex);
    s->x = s->y = 0;
    s->src_x = s->src_y = 0;
    s->src_w = picture_width(tex), s->src_h = picture_height(tex);
    s->w = w, s->h = h;
    s->priority = priority;
    s->visible = 0;
    return s;
}

void release_page_pictures() {
    tex_release(ew.page_tex);
    ew.page_tex = nullptr;
    if (ending_heroine_page(cur_row())) {
        const int32_t h = cur_row().index - 1;
        tex_release(ew.heroine_tex[h]);
        ew.heroine_tex[h] = nullptr;
    }
}

void hide_plate() {
    if (ew.plate) ew.plate->visible = 0;
}

void slide_start() {
    ew.zoom_x = ew.zoom_y = 100;
    ew.strips_on = 1;
    ew.direction = (ew.direction + 1) % 4;
    ew.off_x = ew.off_y = 0;
    switch (ew.direction) {
    case 0:
        ew.off_x = -kSlideFrom;
        break;
    case 1:
        ew.off_y = kSlideFrom;
        break;
    case 2:
        ew.off_x = kSlideFrom;
        break;
    default:
        ew.off_y = -kSlideFrom;
        break;
    }
}

int32_t toward_zero(int32_t v) {
    return v > 0 ? std::max(v - kSlideStep, 0) : std::min(v + kSlideStep, 0);
}

void slide_step() {
    if (!ending_heroine_page(cur_row())) return;
    ew.off_x = toward_zero(ew.off_x);
    ew.off_y = toward_zero(ew.off_y);
}

void zoom_step() {
    if (!ending_heroine_page(cur_row())) return;
    ew.zoom_x = std::max(ew.zoom_x - kZoomStep, 0);
    ew.zoom_y = std::max(ew.zoom_y - kZoomStep, 0);
}

void begin_hold() {
    ew.state = kEndingHold;
    // The hold counts from the end of the fade-in, as the row's own time does.
    ew.page_timer = 0;
    ew.plate_timer = 0;
}

void start_row() {
    if (ew.row < 0 || ew.row >= kEndingRows) {
        ew.state = kEndingOver;
        return;
    }
    const ENDING_ROW& r = cur_row();
    if (r.start < 0 || ew.ticks < r.start) return;
    if (r.kind == kEndingRowEnd) {
        bgm_stop();
        ew.state = kEndingOver;
        return;
    }
    ew.page_timer = 0;
    ew.alpha = 255;
    if (ew.page) ew.page->visible = ew.page->tex ? 1 : 0;
    if (ew.win) ew.win->redraw = 1;
    if (r.label && r.label[0]) ew.page_tex = tex_load(r.label);
    // Only heroine pages slide and shrink; every other page stands in place at full size.
    ew.off_x = ew.off_y = 0;
    ew.zoom_x = ew.zoom_y = 100;
    if (ending_heroine_page(r)) {
        const int32_t h = r.index - 1;
        if (!ew.heroine_tex[h]) {
            ew.heroine_tex[h] = tex_load(chr_cid_talk(r.first_id));
            ew.event_pic[h] = 0;
        }
        slide_start();
    }
    if (r.kind == kEndingRowFadeIn) {
        ew.alpha = 0;
        ew.state = kEndingFadeInStart;
    } else {
        begin_hold();
    }
}

// The title page's plates in turn: each fades in, stands until 120 ticks have passed and fades out.
void plates_step() {
    if (!ew.plate) return;
    if (ew.plate_step >= kPlateCount) {
        hide_plate();
        return;
    }
    if (ew.plate_timer >= kPlateEnd) {
        ew.plate_step++;
        ew.plate_timer = 0;
        hide_plate();
        return;
    }
    const int32_t t = ew.plate_timer;
    ew.plate_alpha = t < kPlateFade    ? ramp(t, kPlateFade)
                     : t < kPlateShown ? 255
                                       : 255 - ramp(t - kPlateShown, kPlateFade);
    const PlateRows& p = kPlates[ew.plate_step];
    const int32_t h = (p.b - p.a) * kPlateRowH;
    SPR_DATA* s = ew.plate;
    s->src_x = 0, s->src_y = p.a * kPlateRowH;
    s->src_w = s->w = kPlateW;
    s->src_h = s->h = h;
    s->x = kPlateX, s->y = kPlateMidY - h / 2;
    s->a = static_cast<uint8_t>(ew.plate_alpha);
    s->visible = s->tex ? 1 : 0;
}

void hold() {
    const ENDING_ROW& r = cur_row();
    if (ew.row == kEndingLogoRow) ew.strips_on = 0;
    slide_step();
    if (ew.row == 0) plates_step();
    if (ew.ticks >= r.start + r.fade_in + r.hold || ew.page_timer >= r.hold) {
        ew.state = kEndingFadeOut;
        ew.page_timer = 0;
    }
}

void fade_out() {
    const ENDING_ROW& r = cur_row();
    zoom_step();
    if (r.fade_out_kind == kEndingFadeAlpha) {
        ew.alpha = r.fade_out > 0 ? 255 - ramp(ew.page_timer, r.fade_out) : 0;
        if (ew.row == 0 && ew.plate) ew.plate->a = static_cast<uint8_t>(ew.plate_alpha * ew.alpha / 255);
    }
    if (ew.page_timer < r.fade_out) return;
    hide_plate();
    release_page_pictures();
    ew.row++;
    ew.state = kEndingWait;
}

// Both strips move on; once a strip's first icon has left the screen the next one leads.
void strips_step() {
    if (!ew.strips_on) return;
    for (int32_t s = 0; s < 2; s++) {
        ew.strip_ofs[s] += kStripStep;
        const int32_t n = ew.list_count[s];
        while (n > 0 && ew.strip_ofs[s] >= kScreenW + kIcon) {
            ew.strip_ofs[s] -= kIcon;
            ew.strip_first[s] = (ew.strip_first[s] + 1) % n;
        }
    }
}

void place_page() {
    SPR_DATA* s = ew.page;
    if (!s) return;
    s->x = ew.off_x, s->y = ew.off_y;
    s->scale_x_pct = ew.zoom_x, s->scale_y_pct = ew.zoom_y;
    s->a = static_cast<uint8_t>(std::clamp(ew.alpha, 0, 255));
}

void free_all() {
    if (ew.win) {
        ew.win->draw_proc = nullptr;
        ew.win->redraw = 0;
        ew.win->release_delay = 2;
    }
    for (SPR_DATA* s : {ew.black, ew.page, ew.plate, ew.strips}) spr_release(s);
    for (TEX_DATA* t : ew.heroine_tex) tex_release(t);
    for (TEX_DATA* t : {ew.page_tex, ew.black_tex, ew.name_tex, ew.name2_tex}) tex_release(t);
    ew = ENDING_WORK{};
}

} // namespace

bool ending_heroine_page(const ENDING_ROW& r) {
    return r.index >= 1 && r.index <= kEndingHeroines && r.first_id >= 1 && r.first_id <= 999;
}

void ending_setup() {
    if (set_up) free_all();
    ew = ENDING_WORK{};
    set_up = true;
    build_list(kStripTop, kTopGroups, std::size(kTopGroups));
    build_list(kStripBottom, kBottomGroups, std::size(kBottomGroups));
    for (int32_t h = 0; h < kEndingHeroines; h++) {
        const int32_t kind = ending_row_tbl[h + 1].first_id;
        if (h < kEndingPictures && drop_item_chr_used(kind)) {
            ew.event_pic[h] = 1;
            ew.heroine_tex[h] = tex_load(ending_picture_tbl[h]);
        } else {
            ew.heroine_tex[h] = tex_load(chr_cid_talk(kind));
        }
    }
    ew.black_tex = tex_load("CID_KURO");
    ew.name2_tex = tex_load("CID_ENDING_NAME2");
    ew.name_tex = tex_load("CID_ENDING_NAME");
    ew.win = win_create(kWinW, kWinH, "r_end_a");
    if (ew.win) ew.win->draw_proc = ending_draw_page;
    ew.black = make_sprite(ew.black_tex, kScreenW, kScreenH, kBackPriority);
    if (ew.black) ew.black->visible = ew.black_tex ? 1 : 0;
    ew.page = make_sprite(ew.win ? ew.win->target : nullptr, kScreenW, kScreenH, kPagePriority);
    if (ew.page) ew.page->src_w = kScreenW, ew.page->src_h = kScreenH; // the page's corner of the window
    ew.plate = make_sprite(ew.name2_tex, kPlateW, kPlateRowH, kPlatePriority);
    if (ew.plate) ew.plate->layer = kPlateLayer;
    ew.strips = make_sprite(nullptr, kScreenW, kScreenH, kBackPriority);
    if (ew.strips) {
        ew.strips->draw_proc = ending_draw_strips;
        ew.strips->visible = 1;
    }
    bgm_stop();
    bgm_play_ending();
    frame_time_reset();
    ew.direction = 3; // the first heroine page slides in from the left
    ew.zoom_x = ew.zoom_y = 100;
    ew.state = kEndingClear;
}

int32_t ending_update() {
    ew.ticks = clock_ticks();
    const int32_t gained = ew.ticks - ew.last_ticks;
    if (gained > 0) {
        ew.page_timer += gained;
        ew.plate_timer += gained;
    }
    ew.last_ticks = ew.ticks;
    // Icons that have run off the strips give their pictures back, one a frame, as in the main scene.
    chr_gfx_age_tick();
    if ((key_trg & KEY_CONFIRM) && ew.row >= kConfirmRow) return 1;

    switch (ew.state) {
    case kEndingClear:
        fade_clear();
        ew.state = kEndingWait;
        break;
    case kEndingWait:
        start_row();
        break;
    case kEndingFadeInStart:
        hide_plate();
        ew.page_timer = 0;
        ew.state = kEndingFadeIn;
        break;
    case kEndingFadeIn:
        ew.alpha = ramp(ew.page_timer, cur_row().fade_in);
        slide_step();
        if (ew.page_timer >= cur_row().fade_in) begin_hold();
        break;
    case kEndingHold:
        hold();
        break;
    case kEndingFadeOut:
        fade_out();
        break;
    default:
        break;
    }
    strips_step();
    place_page();
    return ew.state == kEndingOver ? 1 : 0;
}

void ending_release() {
    if (!set_up) return;
    set_up = false;
    free_all();
    chr_gfx_release_all();
}
