// What the enemies' turn and the allies' turn start share: a unit's regeneration, the acting members and the falls
// of those left without HP.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/battle_values.hpp"
#include "data/play_stats.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/sound/sound.hpp"

namespace {

// Changes a unit's HP and MP by its regeneration and picks out, one per call, the members whose HP
// has run out. The caller owns the two records that link the calls: BTL_REGEN_SHOWN, whose flags
// are set but not cleared here, so that one sound can stand for several units, and BTL_FALLS,
// which remembers the units already taken. btl_regen_base works out the changes, btl_regen_apply
// writes them and starts the effects, and btl_regen_sound comes last.
constexpr int32_t kEffectGain = 35, kEffectFall = 6;
constexpr int32_t kPopupLoss = 406;
constexpr SE_ID kSoundGain = static_cast<SE_ID>(57), kSoundLoss = static_cast<SE_ID>(54),
                kSoundTension = static_cast<SE_ID>(37);

// The value moved by the change and held within 0 and the maximum; what it moved by.
int64_t apply(uint8_t* u, uint32_t off, int64_t change, int64_t maximum) {
    const int64_t before = plat::rd_i64(u, off);
    int64_t after = add_clamp64(before, change);
    if (after > maximum) after = maximum;
    if (after < 0) after = 0;
    plat::wr_i64(u, off, after);
    // The real movement, not the change asked for: 90 plus 30 under a maximum of 100 returns 10,
    // and a full unit returns 0 and so shows no gain. A value already above its maximum is cut
    // down and counts as a loss.
    return after - before;
}

} // namespace

void btl_regen_base(uint8_t* u, int64_t* hp_change, int64_t* mp_change) {
    *hp_change = sub_clamp64(chr_btl_value_957(u), chr_btl_value_35(u));
    *mp_change = sub_clamp64(chr_btl_value_959(u), chr_btl_zero(u));
}

void btl_regen_apply(uint8_t* u, int64_t hp_change, int64_t mp_change, BTL_REGEN_SHOWN* shown) {
    if (!u) return;
    const int64_t hp = apply(u, CHR::OFF_HP, hp_change, btl_unit::battle_value(u, 0));
    const int64_t mp = apply(u, CHR::OFF_MP, mp_change, btl_unit::battle_value(u, 1));
    const int32_t id = btl_unit::id(u);
    // Tests the HP now stored, not the movement, and comes first: a unit left at 0 shows only its
    // fall, even if its MP rose.
    if (btl_unit::hp(u) <= 0) {
        btl_eff_start(kEffectFall, id);
        shown->fell = true;
        return;
    }
    if (hp > 0 || mp > 0) {
        btl_eff_start(kEffectGain, id);
        shown->gained = true;
    }
    if (hp < 0 || mp < 0) {
        btl_popup_status10(u, kPopupLoss);
        shown->lost = true;
    }
}

// One sound at most, with a gain before a loss: a unit whose HP rises while its MP drops sets both
// flags and only the gain is heard.
void btl_regen_sound(const BTL_REGEN_SHOWN& shown) {
    if (shown.gained)
        se_play(kSoundGain);
    else if (shown.lost)
        se_play(kSoundLoss);
    else if (shown.tension)
        se_play(kSoundTension);
}

// Fills out in deploy-list order. No size is passed, so the array must have room for
// SP::DEPLOY_MAX pointers.
int32_t btl_acting_members(uint8_t** out) {
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    int32_t k = 0;
    for (uint32_t i = 0; i < n; i++) {
        uint8_t* u = chr_get(ids[i]);
        const uint32_t s = btl_unit::state(u);
        if (u && (s == CHR::STATE_STANDING || s == CHR::STATE_ACTED)) out[k++] = u;
    }
    return k;
}

void btl_falls_add(BTL_FALLS* falls, int32_t unit_id) {
    if (falls->count < static_cast<int32_t>(SP::DEPLOY_MAX)) falls->ids[falls->count++] = unit_id;
}

// Takes one new fall per call and returns false when there is none. With two members at 0 HP, the
// first call takes one, the second skips it and takes the other, and the third returns false. The
// list also keeps a defeat from being counted twice.
bool btl_fall_next(BTL_FALLS* falls, bool count_defeat) {
    uint8_t* members[SP::DEPLOY_MAX];
    const int32_t n = btl_acting_members(members);
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = members[i];
        const int32_t id = btl_unit::id(u);
        if (btl_unit::hp(u) > 0) continue;
        bool fell = false;
        for (int32_t k = 0; k < falls->count; k++) fell = fell || falls->ids[k] == id;
        if (fell) continue;
        // A list full of falls takes none: the turn goes on rather than watching one unit forever.
        if (falls->count >= static_cast<int32_t>(SP::DEPLOY_MAX)) return false;
        btl_falls_add(falls, id);
        btl_eff_start(kEffectFall, id);
        if (count_defeat) stat_turn_defeat(u);
        return true;
    }
    return false;
}
