// What the ends of a stage show: one cut-in picture over the whole field that fades in, and the lines of the
// system message queue that list what the stage paid.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "data/save.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_names.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sjis_text.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"

namespace {

constexpr int32_t kCutinPriority = 25;
constexpr int32_t kFadeTime = 480, kFadeGiveUp = 13920;
constexpr int32_t kLineSize = 320;

// The mission, demon king and defence cut-ins share this one sprite and one texture slot, so
// loading one replaces whichever was there.
SPR_DATA* cutin = nullptr;

// Both pointers are cleared because cutin_load releases whatever they still hold; a stale one
// would be released twice.
void cutin_release() {
    tex_release(btl_ui_tex[kBtlTexResult]);
    btl_ui_tex[kBtlTexResult] = nullptr;
    spr_release(cutin);
    cutin = nullptr;
    mes_type_cgwin();
}

// Leaves the picture hidden and fully transparent until the first cutin_fade. The caller sets
// btl_timer to 0, as the fade counts from it.
void cutin_load(const char* label) {
    tex_release(btl_ui_tex[kBtlTexResult]);
    spr_release(cutin);
    btl_ui_tex[kBtlTexResult] = tex_load(label);
    cutin = spr_create();
    if (!cutin) return;
    spr_set_texture(cutin, btl_ui_tex[kBtlTexResult]);
    spr_fit_texture(cutin);
    cutin->x = cutin->y = 0;
    cutin->priority = kCutinPriority;
    cutin->a = 0;
    cutin->visible = 0;
}

// Without its picture the cut-in shows nothing rather than a bare rectangle; its time runs all the same.
int32_t cutin_fade() {
    // At 240 time units alpha is 240 * 255 / 480 = 127, and from 480 on it stays at 255, which
    // also keeps it within the byte it is stored in.
    const int32_t alpha = std::min(btl_timer * 255 / kFadeTime, 255);
    if (cutin) {
        cutin->a = static_cast<uint8_t>(alpha);
        cutin->visible = cutin->tex ? 1 : 0;
    }
    // Time is added after alpha is worked out, so the call that brings the timer to 480 still
    // returns 0 and the next one returns 1.
    btl_timer += frame_step();
    return alpha >= 255 || btl_timer >= kFadeGiveUp ? 1 : 0;
}

void amount_line(int64_t amount, const char* text) {
    // Starts as an empty string because the number is appended to it; the text after it is limited
    // to the room left, less one byte for the terminator.
    char line[kLineSize] = "";
    sjis_cat_num64(line, amount, 1);
    std::strncat(line, text, sizeof line - std::strlen(line) - 1);
    btl_result_line(line);
}

} // namespace

void btl_banner_load() {
    // Every result but 1 gets the failure picture, so btl_result has to be set before this call.
    cutin_load(btl_result == 1 ? "CID_JIGEN_CLEAR" : "CID_JIGEN_MISS");
}
int32_t btl_banner_fade() {
    return cutin_fade();
}
void btl_banner_release() {
    cutin_release();
}

void btl_maou_cutin_load() {
    cutin_load("CID_MAO_CLEAR");
}
int32_t btl_maou_cutin_fade() {
    return cutin_fade();
}
void btl_maou_banner_release() {
    cutin_release();
}

void bouei_banner_load() {
    cutin_load(bouei_outcome == 1 ? "CID_BOUEI_CLEAR" : "CID_BOUEI_MISS");
}
int32_t bouei_banner_fade() {
    return cutin_fade();
}
void bouei_banner_release() {
    cutin_release();
}

// Comes before any result line: it empties the queue, so lines added earlier would be lost.
void btl_result_lines_begin() {
    mes_queue_close();
    mes_queue_reset();
    mes_queue_setup();
    mes_queue_icon_off();
    mes_queue_last_nowait();
    mes_queue_prompt_on();
}

void btl_result_line(const char* text) {
    mes_queue_append(text);
    mes_queue_commit();
}

// Listing and paying are one act, so a caller must neither call this twice for a stage nor add the
// amounts itself.
void btl_result_exp_gold(int64_t exp, int64_t gold) {
    amount_line(exp, "　の経験値を得た！！");
    exp_pool_add(exp);
    amount_line(gold, "Ｇ　を手に入れた！！");
    gold_add(gold);
}

void btl_result_map_line(int32_t map_id) {
    // An id that tizu_find does not know is treated like 0 and gives the line about the limit.
    const uint8_t* map = map_id != 0 ? tizu_find(map_id) : nullptr;
    if (!map) {
        btl_result_line("宝の地図の所持数が限界です！！");
        return;
    }
    char line[kLineSize];
    std::snprintf(line, sizeof line, "%sを手に入れた！！", tizu_name(map));
    btl_result_line(line);
}

// Called after the last line; the result phases then wait on mes_queue_done before they accept
// confirm.
void btl_result_lines_end() {
    mes_queue_resume();
}
