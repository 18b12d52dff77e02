/*
 * Builds enemy records for battle, measures a throwaway enemy, and answers questions about the
 * deployment. chr_make_enemy creates the record, lets enemy_pick_skill choose and recompute, then
 * fills HP and MP. tizu_power_probe instead goes through the stage builder under temporary
 * sys_para flags, copies the record out and wipes it. The deployment functions only read shared
 * state.
 */
#include "data/growth/enemy_make.hpp"

#include <algorithm>
#include <cstring>

#include "battle/rules/btl_aura.hpp"
#include "battle/rules/btl_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/field/field_rewards.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "quest/siren.hpp"
#include "quest/stage_build.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr uint8_t kGroupBattle = 11;
// The probe is made at this cell.
constexpr int32_t kProbeColumn = 3, kProbeRow = 3;

} // namespace

int32_t chr_make_enemy(int32_t kind, int64_t level) {
    int32_t id = chr_create_stage_unit(kind, 0, level);
    uint8_t* u = id > 0 ? chr_get_by_id(id) : nullptr;
    if (!u) return -1;
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG)) u[CHR::OFF_MADE_FLAGGED] = 1;
    u[CHR::OFF_GROUP] = kGroupBattle;
    // Must come before HP and MP are filled: it ends in btl_stats_recompute, and the fill copies
    // the final values that stand after it.
    enemy_pick_skill(id);
    plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_FINAL + 8));
    // A probe is made to measure a map, not met: like the unit's making, it marks nothing seen.
    uint32_t base = plat::rd_u32(u, CHR::OFF_BASE_KIND);
    // The range test keeps a base kind beyond the table from writing past the seen flags.
    if (sys_para && base < SP::KIND_FLAGS && !plat::rd_u32(sys_para, SP::OFF_PROBE_MODE))
        sys_para[SP::OFF_KIND_SEEN + base] = 1;
    return id;
}

void enemy_pick_skill(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    // A special roll starts a walk over the five usable entries for one that is both of type 5 and not; none
    // passes, so the walk never changes the selected entry. Its draw is kept, so the random sequence of a
    // stage stays as it is.
    if (enemy_special_roll()) rnd_get();
    int32_t id = plat::rd_i32(u, chr_skillset_entry_off(u, chr_sel_entry(u)));
    plat::wr_i32(u, CHR::OFF_SEL_SKILL, id);
    // Skill and class are both stored before the recompute, so it works with the new choice.
    plat::wr_i32(u, CHR::OFF_SEL_CLASS, skl_class(id));
    btl_stats_recompute(u);
}

void tizu_power_probe(int32_t kind, int64_t level, uint8_t* out) {
    tizu_power_probe(kind, 0, level, out);
}

void tizu_power_probe(int32_t kind, int32_t special, int64_t level, uint8_t* out) {
    if (!out) return;
    // Cleared first, so a probe that fails leaves an all-zero record instead of old data.
    std::memset(out, 0, CHR::SIZE);
    if (!sys_para) return;
    uint32_t run = plat::rd_u32(sys_para, SP::OFF_RUN_KIND);
    uint32_t probe = plat::rd_u32(sys_para, SP::OFF_PROBE_MODE);
    // Both settings hold only while the enemy is being made. The old values were read above and
    // are put back on success and failure alike, so a new early return between here and the end
    // would leave the game in probe mode.
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 1);
    plat::wr_u32(sys_para, SP::OFF_PROBE_MODE, 1);
    int32_t id = stage_enemy_create(kProbeColumn, kProbeRow, kind, level, special ? 1 : 0);
    if (uint8_t* u = chr_get_by_id(id)) {
        std::memcpy(out, u, CHR::SIZE);
        // Zeroing the record also clears its in-use mark, which frees the slot; the copy must be
        // taken before this.
        std::memset(u, 0, CHR::SIZE);
    }
    plat::wr_u32(sys_para, SP::OFF_RUN_KIND, run);
    plat::wr_u32(sys_para, SP::OFF_PROBE_MODE, probe);
}

int32_t deploy_first_alive_id() {
    if (!sys_para) return 0;
    // The stored count is cut to the size of the list, so the loop cannot read past it.
    uint32_t n = std::min(plat::rd_u32(sys_para, SP::OFF_DEPLOY_COUNT), SP::DEPLOY_MAX);
    for (uint32_t i = 0; i < n; i++) {
        int32_t id = plat::rd_i32(sys_para, SP::OFF_DEPLOY_LIST + 4 * i);
        const uint8_t* u = chr_get_by_id(id);
        if (u && plat::rd_i64(u, CHR::OFF_HP) > 0) return id;
    }
    return 0;
}

int32_t deploy_join_barred(const uint8_t* unit) {
    // The fullness check comes before the null test, so a null unit simply asks whether there is
    // room. Its value is returned as it is; callers should test for non-zero, not for 1.
    if (int32_t full = deploy_is_full()) return full;
    if (!unit) return 0;
    int32_t kind = plat::rd_i32(unit, CHR::OFF_KIND);
    bool male = kind_is_male(kind), female = kind_is_female(kind), monster = kind_is_monster(kind);
    // A ban applies only when the unit's kind matches it: a ban on males does not stop a female or
    // a monster.
    if ((siren_no_male() && male) || (siren_no_female() && female) || (siren_no_monster() && monster)) return 1;
    if ((btl_aura_698_count() && male) || (btl_aura_699_count() && female) || (btl_aura_700_count() && monster))
        return 1;
    return 0;
}

int32_t deploy_count_fwd() {
    return deploy_count();
}

int32_t deploy_cap_fwd() {
    return deploy_cap();
}
