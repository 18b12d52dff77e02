// The enemies' turn before they act: what the aura enemies drain from the party, the enemies' banner, and the
// enemies' own regeneration, cell by cell.
#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_cells.hpp"
#include "battle/rules/btl_drains.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/growth/battle_values.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"

namespace {

enum Step : int32_t {
    kStart = 0,
    kDrainWait = 1,
    kDrainFalls = 2,
    kBannerNext = 10,
    kBanner = 100,
    kBannerShow = 101,
    kRegen = 200,
    kRegenWait = 210,
    kActing = 1000,
};
constexpr int32_t kEffectDrain = 8, kEffectTension = 37;
constexpr SE_ID kSoundDrain = static_cast<SE_ID>(54);
constexpr int32_t kAuraHpRegen = 701, kAuraMpRegen = 702, kAuraTension = 709;
constexpr int32_t kTensionTurns = 100, kTensionTop = 3;
constexpr uint32_t kFlagSlots = 2; // the exp and gold percentages are kept for the home field and for a stage

// The bonus percentages of the side of the battle that runs start every enemy turn at 0.
void clear_bonus_percentages() {
    const uint32_t flag = btl_world_u32(SP::OFF_MISSION_FLAG);
    if (!sys_para || flag >= kFlagSlots) return;
    plat::wr_u16(sys_para, SP::OFF_EXP_PCT + 2 * flag, 0);
    plat::wr_u16(sys_para, SP::OFF_EXP_GOLD_PCT + 2 * flag, 0);
}

// HP down to 1 at the least; MP by its share of the maximum, then by the flat loss, down to 0.
void drain() {
    clear_bonus_percentages();
    btl_phase_step = kBannerNext;
    if (btl_mission_running()) return;
    const int64_t hp_loss = btl_aura_hp_drain(), mp_loss = btl_aura_mp_drain();
    const int32_t pct = btl_encounter_mp_drain_pct();
    if (hp_loss == 0 && mp_loss == 0 && pct == 0) return;
    se_play(kSoundDrain);
    uint8_t* members[SP::DEPLOY_MAX];
    const int32_t n = btl_acting_members(members);
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = members[i];
        int64_t hp = sub_clamp64(plat::rd_i64(u, CHR::OFF_HP), hp_loss);
        plat::wr_i64(u, CHR::OFF_HP, hp < 1 ? 1 : hp);
        const int64_t share = mul_clamp64(plat::rd_i64(u, CHR::OFF_FINAL + 8), pct) / 100;
        int64_t mp = sub_clamp64(sub_clamp64(plat::rd_i64(u, CHR::OFF_MP), share), mp_loss);
        plat::wr_i64(u, CHR::OFF_MP, mp < 0 ? 0 : mp);
        btl_eff_start(kEffectDrain, btl_unit::id(u));
    }
    if (n > 0) btl_phase_step = kDrainWait;
}

// Those the drains left without HP fall one at a time, each once.
BTL_FALLS falls;
void drain_falls() {
    btl_phase_step = btl_fall_next(&falls, true) ? kDrainWait : kBannerNext;
}

void tension(uint8_t* u, BTL_REGEN_SHOWN* shown) {
    if (uint8_t* e = btl_status_find(u, kStatusTension)) {
        if (e[STATUS::OFF_LEVEL] < kTensionTop) e[STATUS::OFF_LEVEL]++;
    } else {
        btl_status_add(u, kStatusTension, kTensionTurns, 1, 0);
    }
    btl_eff_start(kEffectTension, btl_unit::id(u));
    shown->tension = true;
}

// Every standing enemy of the view, column by column, regains (or loses) what its values say; the aura enemies
// add a tenth of the maxima or raise the tension.
void regenerate() {
    BTL_AURA_COUNTS auras;
    btl_aura_counts(&auras);
    BTL_REGEN_SHOWN shown{};
    for (int32_t col = 0; col < BTL_VIEW_COLS; col++)
        for (int32_t row = 0; row < BTL_VIEW_ROWS; row++) {
            uint8_t* u = chr_get(btl_cell_enemy(btl_cell(col, row)));
            if (!u || btl_is_aura_kind(btl_unit::kind(u)) || btl_unit::kind(u) == kKindChest ||
                btl_unit::state(u) != CHR::STATE_STANDING)
                continue;
            btl_status_tick_turn(u);
            int64_t hp, mp;
            btl_regen_base(u, &hp, &mp);
            if (auras.of(kAuraHpRegen) > 0) hp = add_clamp64(hp, btl_unit::battle_value(u, 0) / 10);
            if (auras.of(kAuraMpRegen) > 0) mp = add_clamp64(mp, btl_unit::battle_value(u, 1) / 10);
            btl_regen_apply(u, hp, mp, &shown);
            if (btl_unit::hp(u) <= 0) continue;
            if (auras.of(kAuraTension) > 0) tension(u, &shown);
            if (!btl_mission_running() &&
                plat::rd_i64(u, CHR::OFF_TURN_COUNT_BEST) < plat::rd_i64(u, CHR::OFF_TURN_COUNT))
                plat::wr_i64(u, CHR::OFF_TURN_COUNT_BEST, plat::rd_i64(u, CHR::OFF_TURN_COUNT));
        }
    btl_regen_sound(shown);
    btl_phase_step = shown.gained || shown.lost || shown.tension || shown.fell ? kRegenWait : kActing;
}

} // namespace

void btl_side_turn_prep() {
    chr_turn_start();
    comk_input_off();
    btl_phase_step = sys_para && sys_para[SP::OFF_FIELD_PHASE5] != 0 ? kBanner : kStart;
}

void btl_turn_reset() {
    btl_phase_step = 0;
    chr_turn_start();
}

void btl_enemy_turn() {
    switch (btl_phase_step) {
    case kStart:
        falls.count = 0;
        drain();
        break;
    case kDrainWait:
        if (btl_eff_idle()) btl_phase_step = kDrainFalls;
        break;
    case kDrainFalls:
        drain_falls();
        break;
    case kBannerNext:
        btl_phase_step = kBanner;
        break;
    case kBanner:
        btl_turn_banner_load("CID_TURN_TEKI");
        btl_phase_step = kBannerShow;
        break;
    case kBannerShow:
        if (!btl_turn_banner_step()) break;
        chr_turn_tick_role2();
        btl_phase_step = kRegen;
        break;
    case kRegen:
        regenerate();
        break;
    case kRegenWait:
        if (btl_eff_idle()) btl_phase_step = kActing;
        break;
    default:
        btl_player_state = 0;
        btl_enemy_pick_forget();
        if (sys_para && sys_para[SP::OFF_FIELD_PHASE5] != 0) {
            btl_phase = kPhaseEnemyFirstAct;
        } else {
            btl_phase = kPhaseEnemiesAct;
            btl_phase_step = 0;
            btl_enemy_bomb_check = 1;
        }
        break;
    }
}
