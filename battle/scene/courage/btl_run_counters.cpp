// What a battle run counts: the kills of the stage enemies (for the killer, the game's statistics and the current
// trial, with the courage they bring) and the power of the castle's strike.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/courage/yuki.hpp"
#include "castle/seats.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/play_stats.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kDefeatGain = 500;
constexpr int64_t kLevelShare = 3;

} // namespace

int64_t btl_room_bonus_value() {
    return add_clamp64(siro_houdan_power(), mul_clamp64(kLevelShare, btl_adventure_level()));
}

void btl_enemy_defeated_stats(uint8_t* killer, uint8_t* unit) {
    if (!unit || !sys_para) return;
    if (!btl_unit::stage_unit(unit)) {
        stat_stage_defeat(unit);
        return;
    }
    // The class byte comes from the master data; only the sixteen the counters hold are counted by class.
    const uint32_t cls = chr_kind_class(unit);
    const bool by_class = cls < CHR::CLASS_DEFEATS;
    const bool special = kind_is_special6(btl_unit::kind(unit));
    btl_world_count(SP::OFF_COUNT_DEFEATS);
    btl_world_count(SP::OFF_GOAL_DEFEATS);
    if (killer) {
        if (by_class) btl_count64(killer, CHR::OFF_CLASS_DEFEATS + 8 * cls);
        btl_count64(killer, CHR::OFF_ENEMIES_DEFEATED);
        if (plat::rd_u32(unit, CHR::OFF_STAGE_MARKER) != 0) btl_count64(killer, CHR::OFF_MARKED_DEFEATS);
        if (special) btl_count64(killer, CHR::OFF_SPECIAL_DEFEATS);
    }
    if (by_class) btl_count64(sys_para, SP::OFF_STAT_CLASS_DEFEATS + 8 * cls);
    btl_count64(sys_para, SP::OFF_STAT_DEFEATS);
    if (special) btl_count64(sys_para, SP::OFF_STAT_SPECIAL_DEFEATS);
    yuki_gain(kDefeatGain);
}
