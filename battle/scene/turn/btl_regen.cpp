// A turn's regeneration of one unit, shared by the enemies' turn and the allies' turn start.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/turn/btl_turn.hpp"
#include "data/chr_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/sound/sound.hpp"

namespace {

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
    return after - before;
}

} // namespace

void btl_regen_apply(uint8_t* u, int64_t hp_change, int64_t mp_change, BTL_REGEN_SHOWN* shown) {
    if (!u) return;
    const int64_t hp = apply(u, CHR::OFF_HP, hp_change, btl_unit::battle_value(u, 0));
    const int64_t mp = apply(u, CHR::OFF_MP, mp_change, btl_unit::battle_value(u, 1));
    const int32_t id = btl_unit::id(u);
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

void btl_regen_sound(const BTL_REGEN_SHOWN& shown) {
    if (shown.gained)
        se_play(kSoundGain);
    else if (shown.lost)
        se_play(kSoundLoss);
    else if (shown.tension)
        se_play(kSoundTension);
}
