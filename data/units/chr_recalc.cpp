/*
 * Rebuilds a unit's derived numbers in place, in passes that hand results to each other through
 * the unit record. body first resets the cost, the effect tables and the stat arrays it derives.
 * It then lets the jobs, equipment and skills add to them, and finals folds the arrays into one
 * final value per stat. Growth and permanent bonuses are inputs that the reset leaves alone. The
 * order matters because the later passes add to or multiply what the earlier ones set. Stage units
 * and hard mode skip some of the sources.
 */
#include "data/units/chr_recalc.hpp"

#include <algorithm>
#include <cstring>

#include "battle/rules/btl_services.hpp"
#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/growth/battle_values.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/stage_growth.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_stage_setup.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kStats = CHR::STAT_COUNT;
constexpr int32_t kSkillSlots = 5;
constexpr int64_t kCostFixed = 9999;
constexpr int32_t kAbilityTriple = 952; // defence and magic defence times three

// The 15 standard jobs, in the order of the job table, with the bonuses a mastered job adds to stats 0-9.
struct JobRow {
    int16_t job;
    int16_t mastery[10];
};
constexpr JobRow kJobs[15] = {
    {512, {100, 0, 100, 100, 20, 20, 20, 20, 20, 20}}, {515, {80, 0, 100, 80, 20, 20, 20, 20, 60, 20}},
    {513, {20, 10, 20, 20, 100, 20, 100, 80, 30, 60}}, {514, {20, 10, 20, 20, 20, 100, 100, 100, 20, 30}},
    {516, {40, 0, 40, 40, 40, 20, 20, 100, 100, 20}},  {517, {40, 0, 40, 40, 40, 30, 20, 30, 100, 40}},
    {518, {40, 0, 30, 30, 50, 40, 20, 40, 30, 100}},   {521, {100, 0, 100, 100, 30, 30, 30, 30, 80, 30}},
    {522, {100, 5, 80, 100, 30, 80, 30, 30, 30, 30}},  {519, {40, 15, 30, 30, 100, 100, 100, 40, 30, 80}},
    {523, {40, 10, 60, 60, 100, 30, 80, 30, 40, 80}},  {525, {30, 10, 30, 30, 60, 80, 70, 100, 50, 100}},
    {524, {40, 5, 30, 30, 80, 60, 60, 40, 40, 100}},   {526, {40, 5, 50, 50, 30, 90, 60, 80, 100, 30}},
    {511, {70, 10, 70, 70, 80, 80, 70, 60, 70, 60}}};
// What the job sums give the base, in percent, by stat (stat 1 takes the job levels instead).
constexpr int32_t kJobShare[10] = {11, 0, 11, 11, 25, 20, 11, 13, 12, 15};

// Skill ids whose presence adds the skill's value to one stat.
struct AbilityRange {
    int16_t first, last;
    int8_t stat;
};
constexpr AbilityRange kStatAbilities[] = {
    {895, 899, 0},  {900, 904, 1},  {855, 859, 2},  {860, 864, 3},  {865, 869, 4},  {870, 874, 5},
    {875, 879, 6},  {880, 884, 7},  {890, 894, 8},  {885, 889, 9},  {907, 908, 10}, {905, 906, 11},
    {913, 914, 12}, {921, 923, 13}, {924, 926, 14}, {911, 912, 15}, {909, 910, 16}};

// The ranges include both ends and do not overlap, so the first match is the only one: id 897
// gives stat 0 and id 910 gives stat 16. Any id outside them gives -1.
int32_t ability_stat(int32_t id) {
    for (const AbilityRange& r : kStatAbilities)
        if (id >= r.first && id <= r.last) return r.stat;
    return -1;
}

// The unit's seven stat arrays, read and written in place.
struct Stats {
    // Only the pointer is held, so every copy of a Stats writes the same record. `array` is a byte
    // offset in the record and each entry takes 8 bytes, so stat 12 lies at array + 96. The index
    // must stay below 32.
    uint8_t* u;
    int64_t get(uint32_t array, uint32_t s) const { return plat::rd_i64(u, array + 8 * s); }
    void set(uint32_t array, uint32_t s, int64_t v) { plat::wr_i64(u, array + 8 * s, v); }
    void add(uint32_t array, uint32_t s, int64_t v) { set(array, s, add_clamp64(get(array, s), v)); }
};

int64_t i64(const uint8_t* u, uint32_t off) {
    return plat::rd_i64(u, off);
}

// Reads the n-th 32-bit word, not the n-th byte. A kind or job without a template reads as all
// zeros, so callers need no null test.
uint32_t tmpl_dword(const uint8_t* t, uint32_t n) {
    return t ? plat::rd_u32(t, 4 * n) : 0;
}

// A stat ability's value goes to the flat additions for stats 10 and 12-16, to the percentages otherwise.
void add_ability(Stats& st, int32_t stat, int32_t id) {
    // The skill record is not tested here; both calls in skills come after a check that
    // skl_data_get found one.
    int64_t v = plat::rd_i32(skl_data_get(id), SKL::OFF_RECALC_768);
    bool flat = stat == 10 || (stat >= 12 && stat <= 16);
    st.add(flat ? CHR::OFF_FLAT_ADD : CHR::OFF_PCT_ADD, static_cast<uint32_t>(stat), v);
}

// The limit is a sum of bonus, 5 per generation, the template's value, 2 per counted level and 2
// per job level. The accessory slots are worked out alongside because they depend on the same
// level distance.
void cost_and_accessories(uint8_t* u, int64_t level) {
    bool human = kind_is_human(plat::rd_i32(u, CHR::OFF_KIND));
    int64_t created = i64(u, CHR::OFF_CREATION_LEVEL);
    int64_t cost = add_clamp64(i64(u, CHR::OFF_COST_BONUS), mul_clamp64(5, i64(u, CHR::OFF_GENERATION)));
    cost = add_clamp64(cost, i64(u, CHR::OFF_TMPL_VALUE1));
    uint32_t slots = plat::rd_u32(u, CHR::OFF_ACC_BASE) + plat::rd_u32(u, CHR::OFF_ACC_ADDED);
    int64_t grown = sub_clamp64(level, created);
    // Humans count levels from 1, other kinds from the level they were created at, up to 100
    // levels. A human at level 100 has d = 99, which gives 198 cost and the extra slot below.
    int64_t d = std::min<int64_t>(human ? sub_clamp64(level, 1) : grown, 100);
    cost = add_clamp64(cost, mul_clamp64(2, d));
    cost = add_clamp64(cost, 2 * static_cast<int64_t>(job_level_sum(u)));
    if (d >= 99) slots++;
    if (grown >= 999) slots++;
    int32_t mastered = job_count_mastered(u);
    // Each threshold passed gives one slot, so 10 mastered jobs give two.
    slots += (mastered >= 5) + (mastered >= 10) + (mastered >= 15);
    if (plat::rd_u32(u, CHR::OFF_ACC_ITEMS) > 9) plat::wr_u32(u, CHR::OFF_ACC_ITEMS, 9);

    // The cap comes before the limit break marks, so each mark lifts the limit beyond it: a cap of
    // 5000 with two marks ends at 7000.
    if (cost >= i64(u, CHR::OFF_COST_MAX_LIMIT)) cost = i64(u, CHR::OFF_COST_MAX_LIMIT);
    for (uint32_t m = 0; m < 4; m++)
        if (u[CHR::OFF_LIMIT_BREAK_MARKS + m]) cost = add_clamp64(cost, 1000);
    // This replaces the whole sum, marks included.
    if (sys_para && sys_para[SP::OFF_COST_LIMIT_FIXED]) cost = kCostFixed;
    plat::wr_i64(u, CHR::OFF_COST_LIMIT, cost);
    // Must be zeroed before equipment and skills run, since both add their costs to it.
    plat::wr_i64(u, CHR::OFF_COST_USED, 0);

    // The hard mode slots are added after the clamp, so the most is 15 for a human and 9 for other
    // kinds.
    slots = std::min<uint32_t>(slots, human ? 9 : 3);
    if (diff_is_hard_any()) slots += 6;
    plat::wr_u32(u, CHR::OFF_ACC_USABLE, slots);
}

void clear_effects(uint8_t* u) {
    plat::wr_u32(u, CHR::OFF_EQUIP_COUNTERS, 0);
    plat::wr_u32(u, CHR::OFF_EQUIP_COUNTERS + 4, 0);
    plat::wr_u16(u, CHR::OFF_ABILITY_A_COUNT, 0);
    // Percentages start at 100 because chr_recalc_item multiplies them, flat values at 0 because
    // it sums them.
    for (uint32_t i = 0; i < CHR::RESIST_ENTRIES; i++) {
        plat::wr_u16(u, CHR::OFF_RESIST_PCT + 2 * i, 100);
        plat::wr_u16(u, CHR::OFF_RESIST_FLAT + 2 * i, 0);
    }
    std::memset(u + CHR::OFF_ATTR_COUNTERS, 0, 2 * CHR::ATTR_COUNTERS);
    chr_resist_init(u);
}

// Resets five of the seven stat arrays, then fills the base from the template and the level. `t`
// may be the job's template, so the castle test relies on `kind` instead.
void base_values(Stats& st, const uint8_t* t, int64_t level, int32_t kind) {
    for (uint32_t s = 0; s < kStats; s++) {
        st.set(CHR::OFF_BASE, s, 0);
        st.set(CHR::OFF_FLAT_ADD, s, 0);
        st.set(CHR::OFF_PCT_ADD, s, 0);
        st.set(CHR::OFF_BASE_PCT, s, 100);
        st.set(CHR::OFF_FINAL, s, 0);
    }
    // Template dwords by stat index; -1 where the template gives nothing.
    constexpr int8_t kFromDword[32] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24, 25, 20, 21, 22, 27,
                                       28, -1, 36, 37, 29, 30, 31, 32, -1, -1, -1, -1, -1, -1, -1, 58};
    for (uint32_t s = 0; s < kStats; s++)
        if (kFromDword[s] >= 0) st.set(CHR::OFF_BASE, s, tmpl_dword(t, static_cast<uint32_t>(kFromDword[s])));
    // Stored as the template's value less one, with a floor of 1, or 5 in hard mode: a template
    // value of 4 gives 3, or 5 in hard mode. The subtraction is done in 64 bits, so a value of 0
    // becomes -1 and is lifted to the floor.
    int64_t revival = static_cast<int64_t>(tmpl_dword(t, KIND::TMPL_DW_REVIVAL)) - 1;
    st.set(CHR::OFF_BASE, kStatRevival, std::max<int64_t>(revival, diff_is_hard_any() ? 5 : 1));

    // A castle's HP is simply its level. It returns before the level curves, which would otherwise
    // add to these two values.
    if (kind == kKindCastle) {
        st.set(CHR::OFF_BASE, kStatHp, level);
        st.set(CHR::OFF_BASE, kStatMp, 999);
        return;
    }
    for (uint32_t s = 0; s < 10; s++) {
        int64_t own = stat_scale(tmpl_dword(t, KIND::TMPL_DW_CURVE + s), level);
        int64_t job = job_stat_bonus(st.u, level, static_cast<int32_t>(s));
        // The better of the two counts, not their sum: 120 from the curve and 150 from the job add
        // 150.
        st.add(CHR::OFF_BASE, s, std::max(own, job));
    }
    // One MP per level up to 100, so level 250 adds 100.
    st.add(CHR::OFF_BASE, kStatMp, level < 100 ? level : 100);
}

// Each learned job gives its curve value times job level / 8, and a percentage of the total goes
// to the base. A curve value of 800 at job level 4 gives 400, of which HP takes 11 percent, 44.
// From job level 8 on, the row's mastery bonus is added whole.
void job_contributions(Stats& st, int64_t level) {
    if (diff_is_hard_any()) return;
    // With the flag set, a human counts as having all 15 jobs at level 8. That is 15 * 8 = 120 MP
    // from job levels and 80 more from the mastery rows.
    bool all_mastered = kind_is_human(plat::rd_i32(st.u, CHR::OFF_KIND)) && enemy_make_flag_get();
    int64_t sum[10] = {}, mastery[10] = {};
    int64_t mp = 0;
    for (const JobRow& row : kJobs) {
        int64_t jl = all_mastered ? 8 : job_level(st.u, row.job);
        if (jl == 0) continue;
        const uint8_t* tj = kind_tmpl_get(row.job);
        for (uint32_t s = 0; s < 10; s++)
            if (s != kStatMp) sum[s] = add_clamp64(sum[s], mul_clamp64(stat_scale(tmpl_dword(tj, s), level), jl) / 8);
        mp += jl;
        if (jl >= 8)
            for (uint32_t s = 0; s < 10; s++) mastery[s] += row.mastery[s];
    }
    for (uint32_t s = 0; s < 10; s++) {
        // The percentage is taken once from the total over all jobs, so the division rounds down a
        // single time per stat.
        int64_t part = s == kStatMp ? mp : mul_clamp64(sum[s], kJobShare[s]) / 100;
        st.add(CHR::OFF_BASE, s, add_clamp64(part, mastery[s]));
    }
}

void equipment(Stats& st) {
    uint8_t* u = st.u;
    for (uint32_t slot = 0; slot < CHR::EQUIP_SLOTS; slot++) {
        uint32_t h = plat::rd_u32(u, chr_equip_slot_off(u, slot));
        if (h == 0) continue;
        // The record is finished: the shown values carry the features its stars have woken.
        const ITEM_PARAM p = *item_param_of_inst_fwd(h);
        // An item the unit cannot equip gives no stats or effects, but its cost below is still
        // charged.
        if (chr_can_equip_inst(u, h)) {
            chr_recalc_item(u, h);
            for (int32_t k = 0; k <= 30; k++) {
                int32_t idx = item_stat_order(k);
                if (idx < 0) continue;
                st.add(CHR::OFF_FLAT_ADD, static_cast<uint32_t>(idx), p.v[IP::SHOWN_BONUS + k]);
                st.add(CHR::OFF_PCT_ADD, static_cast<uint32_t>(idx), p.v[IP::SHOWN_SECOND + k]);
            }
        }
        plat::wr_i64(u, CHR::OFF_COST_USED, add_clamp64(i64(u, CHR::OFF_COST_USED), p.v[IP::FORGE_POINTS]));
    }
    // Resistance entries 13 and 16 are merged, and both receive the product: 50 and 80 percent
    // become 40 in each. This has to wait until all slots are done, since each item changes the
    // entries separately.
    uint32_t a = CHR::OFF_RESIST_PCT + 2 * 13, b = CHR::OFF_RESIST_PCT + 2 * 16;
    int32_t ra = static_cast<int16_t>(plat::rd_u16(u, a)), rb = static_cast<int16_t>(plat::rd_u16(u, b));
    if (ra != 100 || rb != 100) {
        uint16_t both = static_cast<uint16_t>(static_cast<int16_t>(ra * rb / 100));
        plat::wr_u16(u, a, both);
        plat::wr_u16(u, b, both);
    }
}

// Stage units get nothing from the skill set and pay no cost for it; the special skills are read
// for every unit.
void skills(Stats& st, bool stage, int64_t level) {
    uint8_t* u = st.u;
    bool hard = diff_is_hard_any();
    if (!stage) {
        for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++) {
            int32_t id = plat::rd_i32(u, chr_skillset_entry_off(u, e));
            // Empty entries and these three ids neither cost anything nor give a bonus.
            if (id == 0 || id == 984 || id == 985 || id == 987) continue;
            plat::wr_i64(u, CHR::OFF_COST_USED, add_clamp64(i64(u, CHR::OFF_COST_USED), skl_value_e(id)));
            const uint8_t* r = skl_data_get(id);
            // The cost is already charged at this point. Hard mode drops only the bonuses of the
            // skill set, while the special skills further down still count.
            if (!r || hard) continue;
            // At most four stat and value pairs, 8 bytes apart, are read, whatever count the
            // record holds.
            int32_t pairs = std::clamp(plat::rd_i32(r, SKL::OFF_RECALC_824), 0, 4);
            for (int32_t i = 0; i < pairs; i++) {
                int32_t idx = item_stat_order1(plat::rd_i32(r, SKL::OFF_BONUS_STAT + 8 * i));
                int64_t v = plat::rd_i32(r, SKL::OFF_BONUS_VALUE + 8 * i);
                // The value doubles for a skill that skl_is_hissatsu accepts, so 15 adds 30
                // percentage points.
                if (idx >= 0) st.add(CHR::OFF_PCT_ADD, static_cast<uint32_t>(idx), skl_is_hissatsu(id) ? 2 * v : v);
            }
            int32_t stat = ability_stat(id);
            if (stat >= 0) add_ability(st, stat, id);
        }
    }
    for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++) {
        int32_t id = plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * e);
        int32_t stat = id ? ability_stat(id) : -1;
        if (stat < 0 || !skl_data_get(id)) continue;
        // A stage unit up to level 200 takes only the abilities for stats 10-16. At level 150 an
        // ability for stat 12 counts and one for stat 2 does not; from level 201 both do.
        if (!stage || (stat >= 10 && stat <= 16) || level > 200) add_ability(st, stat, id);
    }
}

// Scales what the equipment left by the unit's resistance class: with 80 percent remaining, class
// 1 leaves 60, class 2 leaves 40, classes 3 and 4 leave 0. An entry that several attributes map to
// is scaled once for each.
void resistances(uint8_t* u) {
    for (int32_t i = 0; i < kAttributeIds; i++) {
        int32_t r = attr_to_resist(i);
        if (r <= 0 || r >= static_cast<int32_t>(CHR::RESIST_ENTRIES)) continue;
        int32_t cls = chr_resist_c(u, i);
        int32_t keep = cls == 1 ? 75 : cls == 2 ? 50 : (cls == 3 || cls == 4) ? 0 : 100;
        uint32_t off = CHR::OFF_RESIST_PCT + 2 * static_cast<uint32_t>(r);
        plat::wr_u16(u, off, static_cast<uint16_t>(static_cast<int16_t>(plat::rd_u16(u, off)) * keep / 100));
    }
}

// Sums base, growth, permanent and flat parts, then applies the percentage, the castle rooms and
// the tripling. For example 200 + 30 + 20 + 50 = 300, times 125 percent is 375, and tripled
// defence is 1125.
void finals(Stats& st) {
    uint8_t* u = st.u;
    bool player = plat::rd_u32(u, CHR::OFF_ROLE) == CHR::ROLE_PLAYER;
    bool stage = plat::rd_u32(u, CHR::OFF_STAGE_UNIT) != 0;
    // Leaves out only the permanent bonuses; growth still counts.
    bool no_bonus = (limit_break_mode_get() != 0 && u[CHR::OFF_SORTIE_MEMBER] && !stage) || limit_break_mode_is_100();
    bool triple = chr_ability_count(u, kAbilityTriple) > 0;
    for (uint32_t s = 0; s < kStats; s++) {
        int64_t v = cap64(st.get(CHR::OFF_BASE, s));
        int64_t g = st.get(CHR::OFF_GROWTH, s);
        // A negative growth on a player's unit counts as the cap for this sum only, and the stored
        // growth stays as it is. A negative permanent bonus below is also written back as the cap.
        if (player && g < 0) g = SAT_CAP;
        v = cap64(add_clamp64(v, cap64(g)));
        int64_t b = 0;
        if (!no_bonus) {
            b = st.get(CHR::OFF_PERMANENT, s);
            if (b < 0) {
                b = SAT_CAP;
                st.set(CHR::OFF_PERMANENT, s, b);
            }
        }
        v = cap64(add_clamp64(v, cap64(b)));
        v = cap64(add_clamp64(v, st.get(CHR::OFF_FLAT_ADD, s)));
        // A large stat times its percentage can exceed 64 bits, so the product is formed in 128
        // bits and clamped afterwards.
        __int128 pct = static_cast<__int128>(st.get(CHR::OFF_BASE_PCT, s)) + st.get(CHR::OFF_PCT_ADD, s);
        v = cap64(clamp_i64(static_cast<__int128>(v) * pct / 100));
        // The rooms come after the percentage, so each is worth exactly one point however high the
        // percentage is.
        if (s == kStatMove && siro_chr_has_mov_room(u)) v = add_clamp64(v, 1);
        if (s == kStatRange && siro_chr_has_sya_b_room(u)) v = add_clamp64(v, 1);
        if (s == kStatMagicRange && siro_chr_has_sya_m_room(u)) v = add_clamp64(v, 1);
        if (s == kStatRevival && siro_chr_has_fukatu_room(u)) v = add_clamp64(v, -1);
        if ((s == kStatDefence || s == kStatMagicDefence) && triple && v < SAT_CAP) v = cap64(mul_clamp64(v, 3));
        st.set(CHR::OFF_FINAL, s, cap64(v));
    }
    if (st.get(CHR::OFF_FINAL, kStatHp) == 0) st.set(CHR::OFF_FINAL, kStatHp, 1);
}

void body(uint8_t* u) {
    // A borrowed unit keeps the values it came with; chr_recalc still refreshes its battle values.
    if (plat::rd_u32(u, CHR::OFF_BORROWED)) return;
    // Both levels are set together, so a unit repaired this way counts as having grown by 0
    // levels.
    if (i64(u, CHR::OFF_LEVEL) < 1) {
        plat::wr_i64(u, CHR::OFF_LEVEL, 1);
        plat::wr_i64(u, CHR::OFF_CREATION_LEVEL, 1);
    }
    int64_t level = i64(u, CHR::OFF_LEVEL);
    int32_t kind = plat::rd_i32(u, CHR::OFF_KIND);
    bool stage = plat::rd_u32(u, CHR::OFF_STAGE_UNIT) != 0;
    cost_and_accessories(u, level);
    clear_effects(u);
    int32_t job = plat::rd_i32(u, CHR::OFF_JOB);
    // A unit with a job takes its curves from the job's template instead of its kind's.
    const uint8_t* t = kind_tmpl_get(job ? job : kind);
    Stats st{u};
    base_values(st, t, level, kind);
    // Runs after base_values, which would wipe any base set earlier, and is skipped once the
    // record is marked as scaled.
    if (kind != kKindCastle && stage && plat::rd_u32(u, CHR::OFF_STAGE_SCALED) == 0) chr_stage_setup(u, t);
    job_contributions(st, level);
    equipment(st);
    skills(st, stage, level);
    resistances(u);
    finals(st);
    if (stage) {
        plat::wr_i64(u, CHR::OFF_STAGE_EXP, chr_stat_base(u, level));
        plat::wr_i64(u, CHR::OFF_STAGE_GOLD, chr_stat_base2(u, level));
    }
}

// Ids are kept as 16-bit values in the order worn, and the same id from two items takes two
// entries. An id that finds the list full is dropped.
void append_ability(uint8_t* u, uint32_t count_off, uint32_t list_off, int32_t id) {
    uint16_t n = plat::rd_u16(u, count_off);
    // The list has room for 32; more worn abilities would run into the attribute counters.
    if (n >= CHR::ABILITY_LIST_MAX) return;
    plat::wr_u16(u, list_off + 2 * n, static_cast<uint16_t>(id));
    plat::wr_u16(u, count_off, static_cast<uint16_t>(n + 1));
}

} // namespace

void chr_recalc(uint8_t* unit) {
    if (!unit) return;
    body(unit);
    // Comes last so that the battle values are computed from the fresh stats.
    btl_stats_recompute(unit);
}

void chr_recalc_fwd(uint8_t* unit) {
    chr_recalc(unit);
}

void chr_recalc_fwd2(uint8_t* unit) {
    chr_recalc(unit);
}

// Adds to whatever the tables already hold, so it needs the reset made by clear_effects first, and
// a second call for the same item counts it twice. An empty or unknown handle, or an item the unit
// cannot equip, changes nothing.
void chr_recalc_item(uint8_t* unit, uint32_t handle) {
    const uint8_t* inst = handle ? bag_handle_resolve(handle) : nullptr;
    if (!unit || !inst) return;
    int32_t item = inst_item_id(inst);
    const uint8_t* r = item > 0 ? item_data_get(item) : nullptr;
    if (!r || !chr_can_equip_inst(unit, handle)) return;
    for (uint32_t i = 0; i < 3; i++) {
        // The byte is signed, so an item can also lower a counter.
        int32_t v = static_cast<int8_t>(r[ITEMD::OFF_EVASION + i]);
        uint32_t off = CHR::OFF_EQUIP_COUNTERS + 2 * i;
        if (v) plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) + v));
    }
    for (uint32_t i = 0; i < ITEMD::ABILITIES_A; i++)
        if (int32_t id = plat::rd_i32(r, ITEMD::OFF_ABILITIES_A + 4 * i))
            append_ability(unit, CHR::OFF_ABILITY_A_COUNT, CHR::OFF_ABILITY_A, id);
    for (uint32_t i = 0; i < ITEMD::ABILITIES_B; i++)
        if (int32_t id = plat::rd_i32(r, ITEMD::OFF_ABILITIES_B + 4 * i))
            append_ability(unit, CHR::OFF_ABILITY_B_COUNT, CHR::OFF_ABILITY_B, id);
    for (uint32_t k = 0; k < ITEMD::RESIST_GROUPS; k++) {
        int32_t v = static_cast<int8_t>(r[ITEMD::OFF_RESIST + k]);
        if (v > 0) {
            if (v == 1 || v >= 101) v = 0; // full resistance
            uint32_t off = CHR::OFF_RESIST_PCT + 2 * k;
            // Percentages of several items multiply: two items with 50 take 100 to 50 and then to
            // 25.
            plat::wr_u16(unit, off, static_cast<uint16_t>(static_cast<int16_t>(plat::rd_u16(unit, off)) * v / 100));
        } else if (v < 0) {
            uint32_t off = CHR::OFF_RESIST_FLAT + 2 * k;
            // Subtracting the negative value raises the flat entry: -10 adds 10.
            plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) - v));
        }
    }
    uint8_t attr = r[ITEMD::OFF_SPECIAL_FEATURE];
    if (attr >= 1 && attr <= 45 && attr != 2 && attr != 37) {
        uint32_t off = CHR::OFF_ATTR_COUNTERS + 2 * attr;
        plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) + 1));
    }
}
