// The steps of the effect kinds: labels that fade and sink, frame sequences, the skip picture, the boss arrival,
// and the two kinds attached to a unit (the blink and the fall).
#include "battle/scene/btl_effect_steps.hpp"

#include <algorithm>
#include <iterator>

#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_cos_table.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_skill_win.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/serifu.hpp"
#include "ui/story/picture_size.hpp"

namespace {

constexpr int32_t kCell = 80;
constexpr int32_t kLabelW = 80;
constexpr int32_t kPriorityLow = 8;
constexpr int32_t kPriorityUnit = 55;
constexpr uint32_t kRoleGuest = 12;
constexpr uint32_t kChestKind = 661;
constexpr SE_ID kSoundLabel = static_cast<SE_ID>(0);
constexpr SE_ID kSoundFall = static_cast<SE_ID>(108);
constexpr uint8_t kMirrorLeftRight = 1;

// A label of the sheet: its top row and height.
struct Band {
    int32_t row, h;
};

bool talk_auto() {
    return sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] != 0;
}
// A label that waits for the speech balloon waits only while one shows and talk-auto is off.
bool balloon_holds() {
    return !talk_auto() && serifu_active();
}

void draw_band(BTL_EFFECT* e, Band b, int32_t y_ofs, int32_t priority, int32_t alpha) {
    SPR_DATA* s = e->sprite;
    if (!s) return;
    spr_setup(s, btl_ui_tex[kBtlTexBgBtlPara], e->x + 1, e->y + y_ofs, 0, b.row, kLabelW, b.h, priority);
    s->a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    s->visible = 1;
}
void hide(BTL_EFFECT* e) {
    if (e->sprite) e->sprite->visible = 0;
}
void draw_frame(BTL_EFFECT* e, int32_t tex_index) {
    SPR_DATA* s = e->sprite;
    if (!s) return;
    spr_setup(s, btl_eff_tex_get(tex_index), e->x, e->y, 0, 0, kCell, kCell, kPriorityLow);
    s->visible = 1;
}

// Kinds 5, 41, 42, 9 and 10: alpha 255 - 8t, sinking 15 pixels; the last two wait for the balloon once faded.
void step_fade(BTL_EFFECT* e, Band b, int32_t priority, bool sound, bool waits) {
    if (sound && e->phase == 0) se_play(kSoundLabel);
    e->phase = 1;
    e->time += logic_ticks;
    const int32_t alpha = 255 - 8 * e->time;
    if (alpha < 0) {
        hide(e);
        if (!waits || !balloon_holds()) btl_eff_free(e);
        return;
    }
    draw_band(e, b, 28 + (255 - alpha) / 16, priority, alpha);
}

// Kind 11: blinks every 10 ticks, starting hidden.
void step_summon(BTL_EFFECT* e) {
    if (e->phase == 0) se_play(kSoundLabel);
    e->phase = 1;
    e->time += logic_ticks;
    if (e->time > 40 && !balloon_holds()) return btl_eff_free(e);
    draw_band(e, Band{192, 30}, 24, kPriorityLow, (e->time / 10) % 2 ? 255 : 0);
}

// Kinds 28-34: the result labels, closing the balloon as they show.
void step_result_label(BTL_EFFECT* e) {
    e->phase = 1;
    serifu_close();
    e->time += logic_ticks;
    const int32_t alpha = 255 - 8 * e->time;
    if (alpha < 0) return btl_eff_free(e);
    draw_band(e, Band{static_cast<int32_t>(e->kind - kBtlEffLabelFirst + 8) * 32, 30}, 24, kPriorityLow, alpha);
}

// Frame sequences in frame_step: entry = whole ticks / ticks per entry.
void step_sequence(BTL_EFFECT* e, const int32_t* frames, int32_t count, int32_t ticks_per_entry) {
    e->phase = 1;
    const int32_t entry = e->time / 16 / ticks_per_entry;
    e->time += frame_step();
    if (entry >= count) return btl_eff_free(e);
    draw_frame(e, frames[entry]);
}

constexpr int32_t kTurnFlash[] = {47, 48, 49, 50, 51, 52, 53, 54};
constexpr int32_t kRecovery[] = {28, 29, 30, 31, 32, 33};
constexpr int32_t kSkill[] = {16, 17, 17, 18, 18, 19, 19};
constexpr int32_t kSpell[] = {20, 21, 21, 22, 22, 23, 23};

// Kind 12: the unit turns round and slides left into the castle, 20 pixels every 4 ticks, 14 positions.
void step_skip(BTL_EFFECT* e) {
    if (e->phase == 10) return btl_eff_free(e);
    if (e->phase == 0) se_play(kSoundLabel);
    e->phase = 1;
    e->step = e->time / 4;
    e->time += logic_ticks;
    SPR_DATA* s = e->sprite;
    if (s && e->unit) {
        const CHR_GFX* g = chr_gfx_get(plat::rd_i32(e->unit, CHR::OFF_KIND));
        // The whole picture, whatever its size, in the cell's 80 x 80.
        spr_setup(s, g ? g->main : nullptr, e->x - 20 * (e->step + 1), e->y, 0, 0, kCell, kCell, kPriorityUnit);
        s->src_w = g ? picture_width(g->main) : kCell;
        s->src_h = g ? picture_height(g->main) : kCell;
        s->mirror = kMirrorLeftRight;
        s->visible = 1;
    }
    if (e->step > 12) e->phase = 10;
}

// Kind 27: the boss swoops in along the unit's draw offsets, then the map shakes.
constexpr int32_t kShake[] = {32, -32, 16, -16, 8, -8, 4, -4};
constexpr int32_t kShakeSteps = 3;
void step_arrival(BTL_EFFECT* e) {
    if (e->phase == 0) e->phase = 1;
    if (e->phase == 1) {
        e->time += frame_step();
        const int32_t t = e->time;
        const int32_t x = std::max(512 - t, 0);
        const int32_t deg = std::min(t * 90 / 512, 359);
        const int32_t y = -std::max(kBtlCos[deg] * 512 / 10000, 0);
        if (e->unit) {
            plat::wr_i32(e->unit, CHR::OFF_DRAW_OFS_X, x);
            plat::wr_i32(e->unit, CHR::OFF_DRAW_OFS_Y, y);
        }
        if (x == 0 && y == 0) e->phase = 10, e->step = 0;
        return;
    }
    const int32_t n = e->step / kShakeSteps;
    if (n >= static_cast<int32_t>(std::size(kShake))) {
        btl_map_ofs_y = 0;
        return btl_eff_free(e);
    }
    btl_map_ofs_y = kShake[n];
    e->step++;
}

// The end of a fall: a party unit leaves the map, a guest after its encounter mark, anyone else is counted as
// defeated.
void fall_end(uint8_t* u) {
    const uint32_t role = plat::rd_u32(u, CHR::OFF_ROLE);
    const int32_t id = plat::rd_i32(u, CHR::OFF_UNIT_ID);
    if (role == CHR::ROLE_PLAYER) return chr_leave_map(id);
    encounter_on_unit(u);
    if (role == kRoleGuest) return chr_leave_map(id);
    btl_unit_defeated(u);
}

void draw_unit(SPR_DATA* s, int32_t alpha) {
    if (!s) return;
    s->a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    spr_draw(s);
}

// Kind 19: the unit blinks for 8 ticks. Its first step sounds the action of the actor that struck it (none for a
// blow nobody dealt, such as the castle's).
void step_blink(BTL_EFFECT* e, SPR_DATA* s) {
    if (e->phase == 0) {
        serifu_close();
        skl_play_sound(chr_get(static_cast<int32_t>(e->unit_id)), chr_get(static_cast<int32_t>(e->unit_id2)));
    }
    e->phase = 1;
    e->time += frame_step();
    while (e->time >= 16 && e->step < 8) e->time -= 16, e->step++;
    if (e->step >= 8) {
        draw_unit(s, 255);
        return btl_eff_free(e);
    }
    draw_unit(s, (e->step & 2) ? 0 : 255);
}

// Kind 23: the unit fades out over 16 ticks.
void step_fall(BTL_EFFECT* e, uint8_t* u, SPR_DATA* s) {
    if (e->phase == 0) {
        serifu_close();
        const bool chest = plat::rd_u32(u, CHR::OFF_ROLE) == CHR::ROLE_STAGE &&
                           plat::rd_u32(u, CHR::OFF_BASE_KIND) == kChestKind && plat::rd_u32(u, CHR::OFF_NO_TALLY) == 0;
        if (chest)
            se_play_takara();
        else
            se_play(kSoundFall);
    }
    e->phase = 1;
    e->time += frame_step();
    const int32_t alpha = 255 - e->time;
    if (alpha < 0) {
        fall_end(u);
        return btl_eff_free(e);
    }
    draw_unit(s, alpha);
}

} // namespace

bool btl_eff_fast() {
    return sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] != 0;
}

void btl_eff_step(BTL_EFFECT* e) {
    switch (e->kind) {
    case kBtlEffFade:
        return step_fade(e, Band{96, 24}, kPriorityUnit, false, false);
    case kBtlEffFade41:
        return step_fade(e, Band{480, 24}, kPriorityUnit, false, false);
    case kBtlEffFade42:
        return step_fade(e, Band{512, 24}, kPriorityUnit, false, false);
    case kBtlEffCounter2:
        return step_fade(e, Band{160, 32}, kPriorityLow, true, true);
    case kBtlEffActionEnd:
        return step_fade(e, Band{128, 28}, kPriorityLow, true, true);
    case kBtlEffSummon:
        return step_summon(e);
    case kBtlEffTurnFlash:
        return step_sequence(e, kTurnFlash, 8, 2);
    case kBtlEffRecovery:
        return step_sequence(e, kRecovery, 6, 4);
    case kBtlEffSkill:
        return step_sequence(e, kSkill, 7, 2);
    case kBtlEffSpell:
        return step_sequence(e, kSpell, 7, 2);
    case kBtlEffSkip:
        return step_skip(e);
    case kBtlEffArrival:
        return step_arrival(e);
    case kBtlEffGauge:
    case kBtlEffCostGauge:
        return btl_eff_gauge_step(e);
    default:
        if (e->kind >= kBtlEffLabelFirst && e->kind <= kBtlEffLabelLast) return step_result_label(e);
        // A kind nothing starts: it would never end and keep the field busy.
        return btl_eff_free(e);
    }
}

void btl_eff_attached_step(BTL_EFFECT* e, uint8_t* unit, SPR_DATA* unit_sprite) {
    if (e->kind == kBtlEffBlink) return step_blink(e, unit_sprite);
    if (e->kind == kBtlEffFall) return step_fall(e, unit, unit_sprite);
    btl_eff_free(e);
}

void btl_eff_attached_expire(BTL_EFFECT* e) {
    if (e->kind == kBtlEffFall && e->attached_unit) fall_end(e->attached_unit);
    btl_eff_free(e);
}
