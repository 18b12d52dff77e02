// A risen monster becomes a companion: a new player unit of its kind and level takes over the record it fell with,
// but keeps only a quarter of its first growth values and bonuses, folds its bonuses into its growth, learns the
// skills of its levels again and drops the hidden special skills.
#include <cstring>

#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_status.hpp"
#include "battle/scene/flow/nakama.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/skill_learning.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "shell/common/text_cut.hpp"

namespace {

constexpr uint8_t kGroupCompanion = 1;
constexpr int64_t kGrowth1Cap = 200;
// The stats whose bonus is folded into the growth.
constexpr uint32_t kFolded[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 20, 21, 22, 23};
constexpr uint32_t kSpecialChecked = 5;
// The demon lords' kinds count as their own scouting record.
constexpr bool lord(int32_t kind) {
    return (kind >= 1155 && kind <= 1165) || (kind >= 1170 && kind <= 1173);
}

int64_t rd(const uint8_t* u, uint32_t off) {
    return plat::rd_i64(u, off);
}
int64_t positive(int64_t v) {
    return v < 0 ? 0 : v;
}

void quarter(uint8_t* u, uint32_t off) {
    plat::wr_i64(u, off, positive(rd(u, off)) / 4);
}

void scale_growth(uint8_t* u) {
    quarter(u, CHR::OFF_GROWTH);
    quarter(u, CHR::OFF_GROWTH + 8);
    quarter(u, CHR::OFF_PERMANENT);
    quarter(u, CHR::OFF_PERMANENT + 8);
    if (rd(u, CHR::OFF_GROWTH + 8) > kGrowth1Cap) plat::wr_i64(u, CHR::OFF_GROWTH + 8, kGrowth1Cap);
    for (uint32_t stat : kFolded) {
        const uint32_t growth = CHR::OFF_GROWTH + 8 * stat, bonus = CHR::OFF_PERMANENT + 8 * stat;
        plat::wr_i64(u, growth, add_cap64(cap64(positive(rd(u, growth))), cap64(positive(rd(u, bonus)))));
        plat::wr_i64(u, bonus, 0);
    }
}

void learn_again(uint8_t* u) {
    static int32_t ids[kLearnListMax];
    static int64_t levels[kLearnListMax];
    chr_recalc(u);
    btl_status_clear_all(u);
    chr_learn_skills(u, ids, levels, kLearnAll);
    if (!diff_is_hard_any()) return;
    const uint32_t set = plat::rd_u32(u, CHR::OFF_SKILLSET_CUR) % CHR::SKILLSET_COUNT;
    for (uint32_t e = 2; e < CHR::SKILLSET_SLOTS; e++) plat::wr_i32(u, CHR::skillset_entry(set, e), 0);
    chr_recalc(u);
}

void drop_hidden_specials(uint8_t* u) {
    for (uint32_t i = 0; i < CHR::SPECIAL_SKILLS; i++) {
        const uint32_t off = CHR::OFF_SPECIAL_SKILLS + 4 * i;
        if (i >= kSpecialChecked || skl_in_hide_list3(plat::rd_i32(u, off))) plat::wr_i32(u, off, 0);
    }
}

void count_scout(int32_t kind) {
    const uint32_t off = lord(kind) ? SP::OFF_STAT_MAOU_SCOUTS : SP::OFF_STAT_SCOUTS;
    plat::wr_i64(sys_para, off, add_cap64(plat::rd_i64(sys_para, off), 1));
}

} // namespace

int32_t nakama_create(const char* name) {
    const uint8_t* kept = btl_recruit_buf;
    const int32_t kind = plat::rd_i32(kept, CHR::OFF_KIND);
    if (!sys_para || kind < 0 || static_cast<uint32_t>(kind) >= SP::KIND_FLAGS) return 0;
    const int32_t id = chr_create_at_level(kind, rd(kept, CHR::OFF_LEVEL));
    uint8_t* u = id > 0 ? chr_get_by_id(id) : nullptr;
    if (!u) return 0;

    const uint32_t role = plat::rd_u32(u, CHR::OFF_ROLE);
    std::memcpy(u, kept, CHR::SIZE);
    plat::wr_i32(u, CHR::OFF_UNIT_ID, id);
    plat::wr_u32(u, CHR::OFF_ROLE, role);
    u[CHR::OFF_NEW_MARK] = 1;
    plat::wr_u32(u, CHR::OFF_STAGE_UNIT, 0);
    plat::wr_u32(u, CHR::OFF_BATTLE_MARK, 0);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    // The marks of the map it fell on would keep it out of the home field's lists.
    plat::wr_u32(u, CHR::OFF_MISSION_MARK, 0);
    plat::wr_u32(u, CHR::OFF_DEFENCE_MARK, 0);
    u[CHR::OFF_GROUP] = kGroupCompanion;
    plat::wr_u32(u, CHR::OFF_SERIAL, chr_serial_next());
    sys_para[SP::OFF_KIND_OWNED + static_cast<uint32_t>(kind)] = 1;
    plat::wr_u16(sys_para, SP::OFF_RECRUIT_POINTS + 2 * static_cast<uint32_t>(kind), 0);

    scale_growth(u);
    learn_again(u);
    plat::wr_i64(u, CHR::OFF_HP, rd(u, CHR::OFF_FINAL));
    plat::wr_i64(u, CHR::OFF_MP, rd(u, CHR::OFF_FINAL + 8));
    std::memset(u + CHR::OFF_NAME, 0, CHR::NAME_LEN);
    if (name) text_copy_cut(reinterpret_cast<char*>(u + CHR::OFF_NAME), CHR::NAME_LEN, name);
    drop_hidden_specials(u);
    count_scout(kind);
    chr_recalc(u);
    return id;
}
