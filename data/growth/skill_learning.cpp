/*
 * Works out which skills a unit gains from its level, kind, ancestry and job levels, and records
 * them as bits in its per-skill flags. chr_learn_table collects the lowest learn level of each
 * skill in one static table, filters by level range and sorts; chr_learn_skills chooses the range,
 * calls it and flags the entries the unit has reached. Job skills take another path:
 * kind_group_skills_at lists them and the grant functions flag them. The working tables and lists
 * are static and reused, so calls of the same function must not overlap.
 */
#include "data/growth/skill_learning.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/growth/jobs.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int32_t kSkillIds = static_cast<int32_t>(CHR::SKILL_FLAG_IDS);
// Lies above any range chr_learn_table searches, so a skill that no source noted drops out without
// a check of its own.
constexpr int64_t kNoLevel = INT64_MAX;
// No entry of the tables teaches at a relative level above this (u8 levels, ancestry offsets of at most 300,
// inherited skills at 255 x 1.5 + 30), so the level walks stop here whatever the unit's level.
constexpr int64_t kLearnTop = 1000;
// Group levels are single bytes, so no entry can match above 255, however high the unit's level
// is.
constexpr int32_t kGroupLevelTop = 255;
constexpr int32_t kListRoom = kLearnListMax - 1; // the closing 0 takes the last place

// Special forms come at relative levels 10, 30, 70 and 200, the extra skills at 20, 50, 100 and 200.
constexpr int64_t kSpecialLevels[KIND::SPECIAL_MOVE_COUNT] = {10, 30, 70, 200};
constexpr int64_t kExtraLevels[KIND::SPECIAL_MOVE_COUNT] = {20, 50, 100, 200};
// Ancestry offsets: parents, grandparents, great-grandparents.
constexpr int64_t ancestry_offset(uint32_t entry) {
    // Entries 0-2 add 100, 3-11 add 200 and the rest 300, so a skill of own level 20 in entry 5
    // comes at relative level 220.
    return entry < 3 ? 100 : entry < 12 ? 200 : 300;
}

// The 15 standard jobs in the order their skills are granted again.
constexpr int32_t kRelearnOrder[15] = {512, 515, 514, 513, 516, 517, 518, 521, 522, 523, 524, 519, 525, 526, 511};
constexpr int32_t kJobMastered = 8, kJobSpecialLevel = 10;

// Each skill takes four bytes, with its flags in the last two. Neither this nor add_flags checks
// the id, so it must already be in range.
uint16_t flags_of(const uint8_t* u, int32_t skill) {
    return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2);
}
void add_flags(uint8_t* u, int32_t skill, uint16_t bits) {
    uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2;
    plat::wr_u16(u, off, static_cast<uint16_t>(plat::rd_u16(u, off) | bits));
}
bool valid_skill(int32_t skill) {
    return skill > 0 && skill < kSkillIds;
}
int32_t plain(int32_t id) {
    return skl_is_hissatsu(id) ? id - kHissatsuBase : id;
}
// A missing record gives 0, which is below the lowest level chr_learn_table accepts, so such a
// skill can come only where an ancestry or inheritance offset lifts it.
int64_t own_level(int32_t skill) {
    const uint8_t* r = skl_data_get(skill);
    return r ? r[SKL::OFF_LEARN_LEVEL] : 0;
}
uint32_t tmpl_dword(const uint8_t* t, uint32_t n) {
    return t ? plat::rd_u32(t, 4 * n) : 0;
}

// The learn level per skill id; the lowest level wins.
struct LearnLevels {
    int64_t at[CHR::SKILL_FLAG_IDS];
    void clear() { std::fill(std::begin(at), std::end(at), kNoLevel); }
    // Drops 0 and out-of-range ids, so callers may pass raw table data. Sources can be noted in
    // any order, since a lower level replaces a higher one: 40 from the unit's own template beats
    // 140 from a parent's.
    void note(int64_t skill, int64_t level) {
        if (skill > 0 && skill < kSkillIds && level < at[skill]) at[skill] = level;
    }
};

void note_template(LearnLevels& t, int32_t kind, int64_t offset, bool hard) {
    const uint8_t* tm = kind_tmpl_get(kind);
    if (!tm) return;
    // The hard setting leaves out the learnable skills but keeps the special ones, which a parent
    // gives at 199 and a grandparent at 299.
    if (!hard)
        for (uint32_t i = 0; i < KIND::TMPL_LEARNABLE; i++) {
            int32_t id = static_cast<int32_t>(tmpl_dword(tm, KIND::TMPL_DW_LEARNABLE + i));
            t.note(id, add_clamp64(own_level(id), offset));
        }
    for (uint32_t i = 0; i < KIND::TMPL_SPECIALS; i++)
        t.note(static_cast<int32_t>(tmpl_dword(tm, KIND::TMPL_DW_SPECIALS + i)), 99 + offset);
}

// Human kinds learn from their learning sets, only at the levels asked for.
void note_learning_sets(LearnLevels& t, int32_t kind, int64_t from, int64_t to) {
    const uint8_t* k = kind_data_get(kind);
    for (uint32_t s = 0; k && s < KIND::LEARN_SET_COUNT; s++) {
        const uint8_t* set = skill_learn_get(plat::rd_u16(k, KIND::OFF_LEARN_SETS + 2 * s));
        if (!set) continue;
        uint32_t n = std::min(plat::rd_u32(set, SLEARN::OFF_COUNT), SLEARN::ENTRY_MAX);
        for (uint32_t e = 0; e < n; e++) {
            int32_t skill = plat::rd_u16(set, SLEARN::OFF_SKILLS + 2 * e);
            int64_t level = set[SLEARN::OFF_LEVELS + e];
            if (level == 0) level = own_level(skill);
            // The range is tested before noting, because only the lowest level is kept: a skill in
            // two sets at 5 and 60, searched from 50 to 100, must be found at 60. Type 5 skills
            // are skipped in the first set only.
            if (level < from || level > to || (s == 0 && skl_type(skill) == 5)) continue;
            t.note(skill, level);
        }
    }
}

void note_other_kind(LearnLevels& t, const uint8_t* u, int32_t kind, bool hard) {
    const uint8_t* tm = kind_tmpl_get(kind);
    if (!hard)
        for (uint32_t i = 0; tm && i < KIND::TMPL_LEARNABLE; i++) {
            int32_t id = static_cast<int32_t>(tmpl_dword(tm, KIND::TMPL_DW_LEARNABLE + i));
            t.note(id, own_level(id));
        }
    for (uint32_t i = 0; tm && i < KIND::TMPL_SPECIALS; i++)
        t.note(static_cast<int32_t>(tmpl_dword(tm, KIND::TMPL_DW_SPECIALS + i)), 99);
    // Reads only entries 0-4; unit_growth_levelup writes entries 5-8 of the same array, and those
    // are not noted here.
    for (uint32_t i = 0; i < 5; i++) t.note(plat::rd_i32(u, CHR::OFF_SPECIAL_SKILLS + 4 * i), 99);
    for (uint32_t e = 0; e < ANCESTRY::COUNT; e++) {
        const uint8_t* a = u + CHR::OFF_ANCESTRY + e * ANCESTRY::SIZE;
        // The slot number decides the generation, so unused slots are skipped, not closed up.
        if (plat::rd_u16(a, ANCESTRY::OFF_USED) == 0) continue;
        note_template(t, plat::rd_u16(a, ANCESTRY::OFF_KIND), ancestry_offset(e), hard);
    }
    for (uint32_t i = 0; i < CHR::INHERITED_SKILLS; i++) {
        int32_t id = plain(plat::rd_i32(u, CHR::OFF_INHERITED + 4 * i));
        // The division drops the fraction: own level 25 becomes 37 + 30 = 67.
        t.note(id, own_level(id) * 150 / 100 + 30);
    }
}

// One output entry: relative level, then plain skills before special forms before extra skills, then id.
struct Learned {
    int64_t level;
    int32_t order;
    int32_t id;
};

// One learned-kind bit granted (with usable and new) to the skills that lack it; the granted ids, plus the form's
// offset, go to out.
int32_t grant(uint8_t* unit, const int32_t* skills, int32_t n, int32_t* out, uint16_t bit, int32_t out_offset) {
    int32_t count = 0;
    for (int32_t i = 0; unit && i < n; i++) {
        int32_t s = plain(skills[i]);
        // The bit is read afresh for each entry, so a skill listed twice is granted and counted
        // once.
        if (!valid_skill(s) || (flags_of(unit, s) & bit)) continue;
        add_flags(unit, s, static_cast<uint16_t>(CHR::SKF_USABLE | bit | CHR::SKF_NEW));
        if (out) out[count] = s + out_offset;
        count++;
    }
    return count;
}

} // namespace

int32_t kind_skills_to_level(int32_t kind, int32_t* out, int64_t level) {
    const uint8_t* g = kind_group_find(kind);
    if (!g || !out) return 0;
    uint32_t n = std::min(plat::rd_u32(g, KGROUP::OFF_SKILL_COUNT), KGROUP::SKILL_MAX);
    int32_t count = 0;
    for (int64_t l = std::min<int64_t>(level, kGroupLevelTop); l >= 1; l--)
        for (uint32_t e = 0; e < n && count < kListRoom; e++)
            if (g[KGROUP::OFF_LEVELS_UPTO + e] == l) out[count++] = plat::rd_u16(g, KGROUP::OFF_SKILLS + 2 * e);
    return count;
}

int32_t kind_group_skills_at(int32_t kind, int32_t job_level, int32_t* out) {
    const uint8_t* g = kind_group_find(kind);
    if (!g || !out) return 0;
    uint32_t n = std::min(plat::rd_u32(g, KGROUP::OFF_SKILL_COUNT), KGROUP::SKILL_MAX);
    int32_t count = 0;
    // Matches a different level list from the one kind_skills_to_level uses. Neither function ends
    // its list with 0, so callers need the returned count.
    for (uint32_t e = 0; e < n && count < kListRoom; e++)
        if (g[KGROUP::OFF_LEVELS_EXACT + e] == job_level) out[count++] = plat::rd_u16(g, KGROUP::OFF_SKILLS + 2 * e);
    return count;
}

int32_t chr_learn_table(const uint8_t* unit, int32_t kind, int64_t from, int64_t to, int32_t* ids, int64_t* levels) {
    if (!ids || !levels) return 0;
    ids[0] = 0;
    levels[0] = 0;
    from = std::max<int64_t>(from, 1);
    if (!unit || from > to) return 0;
    static LearnLevels table;
    table.clear();
    bool hard = diff_is_hard_any();
    bool human = kind_is_human(kind);
    if (human) {
        if (!hard) note_learning_sets(table, kind, from, to);
    } else {
        note_other_kind(table, unit, kind, hard);
    }
    // The search works in levels relative to creation, so kinds that are not human get the
    // creation level added back: relative 30 on a unit created at 50 is returned as 80. Human
    // levels pass unchanged.
    int64_t offset = human ? 0 : plat::rd_i64(unit, CHR::OFF_CREATION_LEVEL);
    int64_t last = std::min(to, kLearnTop);

    static Learned found[kLearnListMax];
    int32_t n = 0;
    for (int32_t id = 1; id < kSkillIds; id++)
        if (table.at[id] >= from && table.at[id] <= last && skl_is_listed(id)) found[n++] = {table.at[id], 0, id};
    const uint8_t* k = kind_data_get(kind);
    for (uint32_t i = 0; k && i < KIND::SPECIAL_MOVE_COUNT; i++) {
        // Read as signed, so a negative entry fails valid_skill and counts as empty. Unlike the
        // table skills above, these are left out when already learned.
        int32_t special = static_cast<int16_t>(plat::rd_u16(k, KIND::OFF_SPECIAL_MOVES + 2 * i));
        int32_t extra = static_cast<int16_t>(plat::rd_u16(k, KIND::OFF_EXTRA_SKILLS + 2 * i));
        if (valid_skill(special) && kSpecialLevels[i] >= from && kSpecialLevels[i] <= last &&
            !(flags_of(unit, special) & CHR::SKF_SPECIAL_LEARNED))
            found[n++] = {kSpecialLevels[i], 1, special + kHissatsuBase};
        if (valid_skill(extra) && kExtraLevels[i] >= from && kExtraLevels[i] <= last &&
            !(flags_of(unit, extra) & CHR::SKF_LEARNED))
            found[n++] = {kExtraLevels[i], 2, extra};
    }
    std::sort(found, found + n, [](const Learned& a, const Learned& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.order != b.order) return a.order < b.order;
        return a.id < b.id;
    });
    n = std::min(n, kListRoom);
    for (int32_t i = 0; i < n; i++) {
        ids[i] = found[i].id;
        levels[i] = add_clamp64(found[i].level, offset);
    }
    ids[n] = 0;
    levels[n] = 0;
    return n;
}

int32_t chr_learn_skills(uint8_t* unit, int32_t* ids, int64_t* levels, int32_t mode) {
    if (!unit || !ids || !levels) return 0;
    ids[0] = 0;
    levels[0] = 0;
    int64_t level = plat::rd_i64(unit, CHR::OFF_LEVEL);
    int64_t created = plat::rd_i64(unit, CHR::OFF_CREATION_LEVEL);
    int64_t from = 1, to = 500;
    if (mode == kLearnAll) {
        to = 10000;
    } else if (mode != kLearnTo500) {
        // With the last report at 40, creation level 10 and level 45 now, from is 29 and to is
        // 135. The overlap repeats nothing, as known skills are skipped below, and entries above
        // the unit's level are dropped there too.
        from = add_clamp64(sub_clamp64(plat::rd_i64(unit, CHR::OFF_LAST_LEVEL), created), -1);
        to = add_clamp64(sub_clamp64(level, created), 100);
        // Returns before the new marks are cleared, so they stay as they were.
        if (from >= 1000) return 0;
        if (from <= 0) from = 1;
        if (to <= 0) to = 1;
    }
    static int32_t table_ids[kLearnListMax];
    static int64_t table_levels[kLearnListMax];
    int32_t n = chr_learn_table(unit, plat::rd_i32(unit, CHR::OFF_KIND), from, to, table_ids, table_levels);

    // Old new marks go first, so that after this call only the skills it learned carry one.
    for (int32_t s = 0; s < kSkillIds; s++) {
        uint32_t off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(s) + 2;
        plat::wr_u16(unit, off, static_cast<uint16_t>(plat::rd_u16(unit, off) & ~CHR::SKF_NEW));
    }
    constexpr uint16_t kKnown = CHR::SKF_USABLE | CHR::SKF_LEARNED;
    // Skills 1 and 40 and the skillset entries are flagged as known before the table is walked, so
    // they get no new mark and are not reported.
    add_flags(unit, 1, kKnown);
    add_flags(unit, 40, kKnown);
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++) {
        int32_t id = plat::rd_i32(unit, chr_skillset_entry_off(unit, e));
        if (valid_skill(id)) add_flags(unit, id, kKnown);
    }

    int32_t count = 0;
    for (int32_t i = 0; i < n; i++) {
        if (table_levels[i] > level) continue;
        int32_t id = table_ids[i], skill = plain(id);
        if (!valid_skill(skill)) continue;
        uint16_t f = flags_of(unit, skill);
        if (skl_is_hissatsu(id)) {
            if (f & CHR::SKF_SPECIAL_LEARNED) continue;
            add_flags(unit, skill, CHR::SKF_USABLE | CHR::SKF_SPECIAL_LEARNED | CHR::SKF_NEW);
            if (mode != kLearnAll && sys_para) plat::wr_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK, 1);
        } else {
            // Both bits are needed: a skill that is usable but not learned is still learned and
            // reported.
            if ((f & kKnown) == kKnown) continue;
            add_flags(unit, skill, kKnown | CHR::SKF_NEW);
        }
        ids[count] = id;
        levels[count++] = table_levels[i];
    }
    ids[count] = 0;
    levels[count] = 0;
    return count;
}

int32_t chr_grant_skills(uint8_t* unit, const int32_t* skills, int32_t n, int32_t* out) {
    return grant(unit, skills, n, out, CHR::SKF_LEARNED, 0);
}

int32_t chr_grant_special_forms(uint8_t* unit, const int32_t* skills, int32_t n, int32_t* out) {
    return grant(unit, skills, n, out, CHR::SKF_SPECIAL_LEARNED, kHissatsuBase);
}

void job_skills_relearn(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    static int32_t list[kLearnListMax];
    for (int32_t job : kRelearnOrder) {
        int32_t reached = job_level(u, job);
        for (int32_t l = 1; l <= reached; l++) {
            // The inner call fills the list before chr_grant_skills reads it, so one buffer serves
            // each step in turn.
            chr_grant_skills(u, list, kind_group_skills_at(job, l, list), nullptr);
            chr_grant_skills(u, list, kind_group_skills_at(job_skillset_id(job), l, list), nullptr);
        }
        // From job level 8 the level 10 list is granted as special forms; reaching level 10 also
        // brings it as plain skills in the loop above.
        if (reached >= kJobMastered)
            chr_grant_special_forms(u, list, kind_group_skills_at(job, kJobSpecialLevel, list), nullptr);
    }
}
