// What the phase machine keeps itself at the turn's ends: the party's marks and counters, the castle-defence queue,
// the turn banner, and which skills need no aim.
#include <initializer_list>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kBannerTime = 480;
constexpr int32_t kBannerPriority = 55;

template <typename F> void each_deployed(F f) {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++)
        if (uint8_t* u = chr_get(ids[i])) f(u);
}

void count_up(uint8_t* u, uint32_t off) {
    plat::wr_i64(u, off, add_cap64(plat::rd_i64(u, off), 1));
}

} // namespace

int32_t btl_skill_no_aim() {
    switch (skl_sfx_kind(chr_active_skill(chr_get(btl_actor)))) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 11:
    case 12:
    case 13:
        return 1;
    default:
        return 0;
    }
}

void btl_party_turn_end() {
    each_deployed([](uint8_t* u) {
        plat::wr_u32(u, CHR::OFF_LIFT_MARK, 0);
        if (plat::rd_u16(u, CHR::OFF_BATTLE_FLAG) == 0) return;
        count_up(u, CHR::OFF_BATTLE_COUNT);
        plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 0);
    });
}

void btl_party_round_end() {
    each_deployed([](uint8_t* u) {
        if (plat::rd_i64(u, CHR::OFF_HP) == 0) return;
        count_up(u, CHR::OFF_TURN_COUNT);
        plat::wr_u32(u, CHR::OFF_NO_REVIVAL, 0);
        job_point_gain(u);
        if (chr_flag_9268(u)) job_point_gain(u);
    });
    chr_training_step_all();
}

// The count word comes from the save: read no further than the list's room, whatever it says.
int32_t bouei_list_count() {
    if (!sys_para) return 0;
    const int32_t stored = plat::rd_i32(sys_para, SP::OFF_DEFENCE_COUNT);
    if (stored <= 0) return 0;
    const int32_t n = stored < static_cast<int32_t>(SP::DEFENCE_LIST_MAX) ? stored : SP::DEFENCE_LIST_MAX;
    int32_t alive = 0;
    for (int32_t i = 0; i < n; i++)
        if (chr_get(plat::rd_i32(sys_para, SP::OFF_DEFENCE_LIST + 4 * static_cast<uint32_t>(i)))) alive++;
    return alive;
}

void btl_turn_banner_load(const char* label) {
    btl_timer = 0;
    tex_release(btl_ui_tex[kBtlTexTurnBanner]);
    btl_ui_tex[kBtlTexTurnBanner] = tex_load(label);
}

int32_t btl_turn_banner_step() {
    SPR_DATA* s = btl_spr_turn_banner;
    TEX_DATA* picture = btl_ui_tex[kBtlTexTurnBanner];
    // Without its picture the banner shows nothing rather than a bare rectangle; its time runs all the same.
    if (s && picture) {
        spr_set_texture(s, picture);
        spr_fit_texture(s);
        s->x = s->y = 0;
        s->priority = kBannerPriority;
        s->a = 255;
        s->visible = 1;
    }
    btl_timer += frame_step();
    if (btl_timer < kBannerTime) return 0;
    if (s) s->visible = 0;
    tex_release(btl_ui_tex[kBtlTexTurnBanner]);
    btl_ui_tex[kBtlTexTurnBanner] = nullptr;
    return 1;
}
