// Making the stage's enemies: the unit itself, a boss's bonuses, the special skills of the strongest groups, and
// what the limit-break quests turn an enemy into (a giant, a copy of a sortie unit, a copy of a hero).
#include <cstring>
#include <iterator>

#include "data/chr_para_layout.hpp"
#include "data/growth/enemy_make.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "quest/stage_build.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/numbers.hpp"

namespace {

// The kinds definition 114 sends, one after another.
constexpr int32_t kEnemySequence[107] = {
    800,  803,  804,  807,  876,  877,  922,  869,  931,  1038, 1086, 1155, 927,  1046, 1082, 1138, 1139, 1140,
    1145, 1157, 868,  1142, 1141, 1146, 1144, 1143, 1096, 1158, 820,  910,  999,  1084, 1090, 1091, 1150, 1160,
    1032, 1107, 1108, 1099, 1068, 1080, 1098, 1161, 1129, 1106, 1088, 1075, 1093, 1147, 1100, 1162, 834,  967,
    1130, 1087, 1060, 1132, 1136, 1163, 1092, 902,  1023, 1134, 1112, 1094, 1149, 1164, 987,  813,  1055, 1095,
    1148, 1151, 1154, 1165, 1028, 1030, 1152, 815,  1083, 1022, 810,  1172, 1167, 1077, 1076, 1026, 1069, 1105,
    954,  1166, 1156, 1170, 1079, 1123, 1074, 1153, 1171, 1173, 1043, 924,  953,  941,  867,  1168, 1169};

// Definition 115: the hero each copy kind stands for, its skill set and its three special skills.
constexpr int32_t kHeroKinds[10] = {1156, 1157, 1158, 1160, 1161, 1162, 1163, 1164, 1165, 1173};
// Rows here and in kHeroSpecials follow the order of kHeroKinds, so the three tables must change
// together. A 0 leaves that entry of the skill set empty.
constexpr uint32_t kHeroSkills[10][5] = {{1, 538, 57, 561, 533}, {1, 246, 533, 551, 0},  {1, 51, 543, 533, 112},
                                         {1, 65, 246, 533, 0},   {1, 82, 538, 562, 527}, {1, 558, 120, 533, 128},
                                         {1, 557, 61, 559, 115}, {1, 78, 118, 560, 562}, {1, 73, 76, 533, 543},
                                         {1, 563, 566, 567, 568}};
constexpr uint32_t kHeroSpecials[10][3] = {{994, 987, 982},  {997, 987, 982}, {1012, 1015, 982}, {1000, 987, 982},
                                           {1003, 987, 982}, {988, 987, 982}, {1006, 987, 982},  {1018, 1021, 982},
                                           {1009, 991, 982}, {1055, 982, 994}};

// Bosses with skills of their own in slots 1-4 of their skill set.
struct FixedSkills {
    int32_t kind;
    uint32_t skills[4];
    bool strong; // HP 500 %, MP 300 %, the rest 300 %
};
// Skills a row leaves out are 0, and boss_bonuses writes all four slots, so a boss listed with one
// skill has slots 2-4 emptied.
constexpr FixedSkills kBossSkills[] = {
    {209, {75}, true},      {218, {79, 64, 60}, true},         {158, {245}, true},
    {247, {245, 76}, true}, {1169, {533, 64, 60, 537}, false}, {1168, {533, 542, 558, 559}, false}};

// What these kinds become depends on the quest: the giant needs definition 111, while the ten copy
// kinds stand for sortie units under 110 and for heroes under 115. The copy range must stay as
// long as kHeroKinds, which it indexes.
constexpr int32_t kGiantKind = 1330, kCopyFirst = 1349, kCopyLast = 1358;
// An ordinary enemy has marker 0; stage_enemy_seen takes any other value for a boss.
constexpr uint32_t kMarkMapBoss = 5, kMarkQuestBoss = 6;
constexpr uint8_t kMarkerCopy = 1, kMarkerGiant = 2, kMarkerHero = 3;
// The effect tables of the recalculation (counters, resistances, ability lists) end here.
constexpr uint32_t kEffectsEnd = 9334;
constexpr uint32_t kTemplateSpecials = 62; // template dwords 62-66

// The two groups do not overlap, and kinds 1152-1154 belong to neither.
bool group_a(int32_t k) {
    return (k >= 1145 && k <= 1151) || k == 1155 || k == 1174;
}
bool group_b(int32_t k) {
    return (k >= 1156 && k <= 1173) || k == 1175 || k == 1176;
}

int64_t stat(const uint8_t* u, uint32_t array, uint32_t s) {
    return plat::rd_i64(u, array + 8 * s);
}
void set_stat(uint8_t* u, uint32_t array, uint32_t s, int64_t v) {
    plat::wr_i64(u, array + 8 * s, v);
}
// Addresses an entry of the skill set the unit has in use; the remainder keeps a stored set number
// within the existing sets.
uint32_t skill_entry(const uint8_t* u, uint32_t e) {
    return CHR::skillset_entry(plat::rd_u32(u, CHR::OFF_SKILLSET_CUR) % CHR::SKILLSET_COUNT, e);
}
void set_special(uint8_t* u, uint32_t entry, uint32_t skill) {
    plat::wr_u32(u, CHR::OFF_SPECIAL_SKILLS + 4 * entry, skill);
}
// Copies the skill out of entry 0, so call it after the skill set has been written; otherwise the
// selection keeps the old skill.
void select_first_skill(uint8_t* u) {
    plat::wr_u32(u, CHR::OFF_SEL_SKILL, plat::rd_u32(u, skill_entry(u, 0)));
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, 0);
}
// Gives only the part above 100 percent, since the result is added to the value itself: 1000 at
// 500 percent gives 4000, and 100 percent gives 0. Multiplying first keeps the fraction until the
// final division.
int64_t percent_of(int64_t value, int64_t pct) {
    return mul_clamp64(value, pct - 100) / 100;
}

// The boss's extra share of HP, MP and parameters 2-9, by its level, kind and rank.
void boss_bonuses(uint8_t* u, int32_t kind, int64_t v, bool on_quest) {
    // Level 100 exactly meets neither of the next two conditions and keeps these percentages,
    // unless the boss table below replaces them.
    int64_t hp = 300, mp = 300, other = 125;
    if (v > 100) {
        hp = group_a(kind) ? 1500 : group_b(kind) ? 2500 : 500;
        other = group_a(kind) ? 160 : group_b(kind) ? 170 : 150;
    }
    const uint8_t* kd = kind_data_at(kind);
    const int32_t rank = kd ? kd[KIND::OFF_RANK] : 0;
    // On quests, ranks 5-8 grow into the bonus from their own starting level, at half speed above
    // rank 5. Rank 6 at level 50 gives (50 - 20) / 2 = 15, so HP and MP get 220 percent and the
    // rest 115. The cap of 25 leads back to the plain 300 and 125.
    if (on_quest && v < 100 && rank >= 5 && rank <= 8) {
        const int64_t from[4] = {10, 20, 40, 60};
        int64_t x = v - from[rank - 5];
        if (rank > 5) x /= 2;
        x = x < 0 ? 0 : x > 25 ? 25 : x;
        hp = mp = 100 + 8 * x;
        other = 100 + x;
    }
    // Comes after the level and rank rules, so a strong row replaces whatever percentages they
    // chose.
    for (const FixedSkills& f : kBossSkills) {
        if (f.kind != kind) continue;
        if (f.strong) hp = 500, mp = 300, other = 300;
        for (uint32_t slot = 1; slot <= 4; slot++) plat::wr_u32(u, skill_entry(u, slot), f.skills[slot - 1]);
    }
    set_stat(u, CHR::OFF_PERMANENT, 0, percent_of(stat(u, CHR::OFF_FINAL, 0), hp));
    set_stat(u, CHR::OFF_PERMANENT, 1, percent_of(stat(u, CHR::OFF_FINAL, 1), mp));
    for (uint32_t s = 2; s <= 9; s++) set_stat(u, CHR::OFF_PERMANENT, s, percent_of(stat(u, CHR::OFF_FINAL, s), other));
    // Entries 5-8 are filled here, but stage_enemy_create then overwrites some of them for the two
    // groups: a group_a boss ends with 984, 958, 959, 987 and a group_b boss with 984, 958, 960,
    // 987.
    if (diff_is_hard_any() || v > 100) {
        const uint32_t skills[4] = {984, 957, 959, 987};
        for (uint32_t i = 0; i < 4; i++) set_special(u, 5 + i, skills[i]);
    }
}

// The permanent bonuses move into the growth values.
void fold_bonuses(uint8_t* u) {
    // Negative growth or bonus counts as 0. Clearing the bonus keeps the same amount from being
    // counted both as growth and as bonus.
    for (uint32_t s = 0; s < CHR::STAT_COUNT; s++) {
        const int64_t g = stat(u, CHR::OFF_GROWTH, s), b = stat(u, CHR::OFF_PERMANENT, s);
        set_stat(u, CHR::OFF_GROWTH, s, add_cap64(cap64(g < 0 ? 0 : g), cap64(b < 0 ? 0 : b)));
        set_stat(u, CHR::OFF_PERMANENT, s, 0);
    }
}

// Writes the final values directly, so it must run after the last recalculation. Parameters not
// named here keep what the enemy got when it was made.
void make_giant(uint8_t* u) {
    plat::wr_u32(u, CHR::OFF_BORROWED, 1);
    plat::wr_i32(u, CHR::OFF_BORROWED_KIND, kGiantKind);
    plat::wr_i64(u, CHR::OFF_LEVEL, 10000);
    set_stat(u, CHR::OFF_FINAL, 0, 1000000);
    set_stat(u, CHR::OFF_FINAL, 1, 9999);
    set_stat(u, CHR::OFF_FINAL, 3, 400000);
    set_stat(u, CHR::OFF_FINAL, 6, 250000);
    plat::wr_u32(u, CHR::OFF_STAGE_MARKER, kMarkQuestBoss);
    plat::wr_u32(u, skill_entry(u, 0), 87);
    for (uint32_t slot = 1; slot <= 4; slot++) plat::wr_u32(u, skill_entry(u, slot), 0);
    select_first_skill(u);
    set_special(u, 5, 982);
    set_special(u, 6, 1055);
    u[CHR::OFF_MADE_FLAGGED] = kMarkerGiant;
}

// A copy of a sortie unit; definition 113 makes it much stronger from the source's base values.
void make_copy(uint8_t* u, uint8_t* src, bool strong) {
    // The source is recalculated under the enemy-making flag only so that the copy can take its
    // tables in that state. The flag is cleared at once, and the source is recalculated again
    // below, after the copying.
    if (strong) {
        enemy_make_flag_set();
        chr_recalc(src);
        enemy_make_flag_clear();
    }
    const int32_t kind = plat::rd_i32(src, CHR::OFF_KIND);
    plat::wr_u32(u, CHR::OFF_BORROWED, 1);
    plat::wr_i32(u, CHR::OFF_BORROWED_KIND, kind);
    plat::wr_i32(u, CHR::OFF_KIND, kind);
    std::memcpy(u + CHR::OFF_FINAL, src + CHR::OFF_FINAL, 8 * CHR::STAT_COUNT);
    // The two units may have different skill sets in use, so each entry is looked up separately on
    // both sides.
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++)
        plat::wr_u32(u, skill_entry(u, e), plat::rd_u32(src, skill_entry(src, e)));
    plat::wr_u32(u, CHR::OFF_SEL_SKILL, plat::rd_u32(src, CHR::OFF_SEL_SKILL));
    plat::wr_u32(u, CHR::OFF_SEL_ENTRY, plat::rd_u32(src, CHR::OFF_SEL_ENTRY));
    plat::wr_i64(u, CHR::OFF_LEVEL, plat::rd_i64(src, CHR::OFF_LEVEL));
    std::memcpy(u + CHR::OFF_EFFECTS, src + CHR::OFF_EFFECTS, kEffectsEnd - CHR::OFF_EFFECTS);
    std::memcpy(u + CHR::OFF_SPECIAL_SKILLS, src + CHR::OFF_SPECIAL_SKILLS, 16 * 4);
    plat::wr_u32(u, CHR::OFF_STAGE_MARKER, kMarkQuestBoss);
    u[CHR::OFF_MADE_FLAGGED] = kMarkerCopy;
    if (!strong) return;

    // The player's unit goes back to its own values.
    chr_recalc(src);
    // Replaces the final values copied above, working from the source's restored base values. MP
    // is raised by 1000 instead of multiplied, so its 0 here is never used; a base of 500 in
    // parameter 3 becomes 17500.
    const int64_t mul[10] = {20, 0, 15, 35, 12, 12, 14, 7, 7, 7};
    for (uint32_t s = 0; s < 10; s++) {
        const int64_t base = stat(src, CHR::OFF_BASE, s);
        set_stat(u, CHR::OFF_FINAL, s, s == 1 ? add_clamp64(base, 1000) : mul_clamp64(base, mul[s]));
    }
    for (uint32_t s : {10u, 11u, 15u, 16u})
        set_stat(u, CHR::OFF_FINAL, s, add_clamp64(stat(src, CHR::OFF_BASE, s), 10));
    for (uint32_t s : {12u, 13u, 14u}) set_stat(u, CHR::OFF_FINAL, s, add_clamp64(stat(src, CHR::OFF_BASE, s), 1));
    // The strong copy gives up the source's skills and keeps the single skill 563, which is then
    // selected.
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++) plat::wr_u32(u, skill_entry(u, e), e == 0 ? 563 : 0);
    select_first_skill(u);
    if (plat::rd_u16(u, CHR::OFF_EQUIP_EFFECT_COUNT) > 40) plat::wr_u16(u, CHR::OFF_EQUIP_EFFECT_COUNT, 40);
    set_special(u, 5, 982);
    set_special(u, 6, 1055);
}

void make_hero_copy(uint8_t* u, int32_t h) {
    for (uint32_t e = 0; e < 5; e++) plat::wr_u32(u, skill_entry(u, e), kHeroSkills[h][e]);
    select_first_skill(u);
    // Drops the special skills set while the enemy was being made. The template's listed skills
    // then fill the entries from 0 without gaps, followed by the hero's three, so at most 8 of the
    // 16 are used.
    std::memset(u + CHR::OFF_SPECIAL_SKILLS, 0, 16 * 4);
    uint32_t n = 0;
    if (const uint8_t* t = kind_tmpl_get(plat::rd_i32(u, CHR::OFF_KIND)))
        for (uint32_t i = 0; i < 5; i++) {
            const uint32_t skill = plat::rd_u32(t, 4 * (kTemplateSpecials + i));
            if (skill && skl_is_listed(static_cast<int32_t>(skill))) set_special(u, n++, skill);
        }
    for (uint32_t skill : kHeroSpecials[h]) set_special(u, n++, skill);
    u[CHR::OFF_MADE_FLAGGED] = kMarkerHero;
    // Must come before the multiplied values, which read the base values and overwrite the final
    // ones. As in make_copy, MP is raised by a fixed amount: a base of 1000 gives 1600 MP, while
    // the same base for HP gives 15000.
    chr_recalc(u);
    const int64_t mul[10] = {15, 0, 10, 24, 6, 6, 15, 5, 5, 5};
    for (uint32_t s = 0; s < 10; s++) {
        const int64_t base = stat(u, CHR::OFF_BASE, s);
        set_stat(u, CHR::OFF_FINAL, s, s == 1 ? add_clamp64(base, 600) : mul_clamp64(base, mul[s]));
    }
    for (uint32_t s : {10u, 11u, 15u, 16u}) set_stat(u, CHR::OFF_FINAL, s, add_clamp64(stat(u, CHR::OFF_BASE, s), 10));
    for (uint32_t s : {12u, 13u, 14u}) set_stat(u, CHR::OFF_FINAL, s, add_clamp64(stat(u, CHR::OFF_BASE, s), 1));
}

bool probe_mode() {
    return plat::rd_u32(sys_para, SP::OFF_PROBE_MODE) != 0;
}

} // namespace

int32_t stage_enemy_seq_next() {
    if (!sys_para || plat::rd_u32(sys_para, SP::OFF_STAGE_SCALE_FLAG) == 0) return 0;
    // The stored position is that of the last kind sent, so -1 makes the next call return the
    // first kind, 800. Each successful call moves it on; at the end it stays put, and further
    // calls keep returning 0.
    const int64_t pos = static_cast<int64_t>(plat::rd_i32(sys_para, SP::OFF_ENEMY_SEQ_POS)) + 1;
    // The sequence ends after its last kind; nothing more comes.
    if (pos < 1 || pos >= static_cast<int64_t>(std::size(kEnemySequence))) return 0;
    plat::wr_i32(sys_para, SP::OFF_ENEMY_SEQ_POS, static_cast<int32_t>(pos));
    return kEnemySequence[pos];
}

void stage_enemy_seen(uint8_t* unit) {
    if (!unit || !sys_para) return;
    const int32_t kind = plat::rd_i32(unit, CHR::OFF_KIND);
    // The stage marker must already be set, because it decides whether the map's special slots or
    // its ordinary ones are searched. Only the first slot holding the kind is marked.
    if (plat::rd_u32(sys_para, SP::OFF_RUN_KIND) == 1)
        if (uint8_t* map = tizu_find(plat::rd_i32(sys_para, SP::OFF_RUN_MAP))) {
            const bool boss = plat::rd_u32(unit, CHR::OFF_STAGE_MARKER) != 0;
            for (uint32_t i = 0; i < TIZU::ENEMY_SLOTS; i++) {
                const uint32_t off = boss ? TIZU::special(i) : TIZU::enemy(i);
                if (plat::rd_u16(map, off) != kind) continue;
                map[(boss ? TIZU::OFF_SPECIAL_MET : TIZU::OFF_ENEMY_MET) + i] = 1;
                break;
            }
        }
    // Probe mode holds back only this general flag; the treasure map's own marks are already
    // written by now.
    if (!probe_mode() && kind >= 0 && kind < static_cast<int32_t>(SP::KIND_FLAGS))
        sys_para[SP::OFF_KIND_SEEN + kind] = 1;
}

// The id comes back unchanged whether or not a unit was found for it.
int32_t stage_unit_place(int32_t column, int32_t row, int32_t unit_id) {
    if (uint8_t* u = chr_get_by_id(unit_id)) {
        plat::wr_i32(u, CHR::OFF_CELL_X, column);
        plat::wr_i32(u, CHR::OFF_CELL_Y, row);
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        plat::wr_u32(u, CHR::OFF_DEFENCE_MARK, 2);
    }
    return unit_id;
}

// The order matters: choose the kind, make the unit, add and fold the bonuses, recalculate, then
// apply the quest's change, and fill HP and MP last.
int32_t stage_enemy_create(int32_t column, int32_t row, int32_t kind, int64_t level, int32_t boss) {
    if (!sys_para) return -1;
    const int32_t d = sortie_fixed_definition();
    const int64_t stage_level = plat::rd_i64(sys_para, SP::OFF_STAGE_LEVEL);
    bool giant = false, strong_copy = false;
    uint8_t* src = nullptr;
    int32_t hero = -1;
    if (d == 111 && kind == kGiantKind) giant = true;
    // Under 112 and 113 every enemy copies the first sortie unit, whatever kind was asked for. If
    // there is no such unit, the requested kind is made as usual.
    if (d == 112 || d == 113) src = sortie_unit(0), strong_copy = d == 113;
    if (d == 114) kind = stage_enemy_seq_next(), level = stage_level;
    // Copy kinds wrap round the sortie list: with two units out, 1352 gives (1352 - 1349) % 2 = 1,
    // the second unit.
    if (d == 110 && kind >= kCopyFirst && kind <= kCopyLast && sortie_count() > 0)
        src = sortie_unit((kind - kCopyFirst) % sortie_count());
    // The kind is exchanged before the unit is made, so the enemy starts from the hero's own
    // template: 1352 is hero 3, kind 1160.
    if (d == 115 && kind >= kCopyFirst && kind <= kCopyLast) {
        hero = kind - kCopyFirst;
        kind = kHeroKinds[hero];
        level = stage_level;
    }
    if (src) kind = plat::rd_i32(src, CHR::OFF_KIND);

    const int32_t id = chr_make_enemy(kind, level);
    uint8_t* u = chr_get_by_id(id);
    if (!u) return id;
    plat::wr_i32(u, CHR::OFF_CELL_X, column);
    plat::wr_i32(u, CHR::OFF_CELL_Y, row);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
    const bool on_quest = plat::rd_u32(sys_para, SP::OFF_RUN_KIND) == 2;
    plat::wr_u32(u, CHR::OFF_STAGE_MARKER, boss ? (on_quest ? kMarkQuestBoss : kMarkMapBoss) : 0);
    if (kind >= 1174 && kind <= 1176) plat::wr_u32(u, CHR::OFF_FIXED_FLAG, 1);
    // boss_bonuses takes its percentages from the final values, so they have to be worked out
    // first.
    chr_recalc(u);

    if (boss) boss_bonuses(u, kind, level, on_quest);
    // Applies to ordinary enemies of these kinds as well as bosses, and follows boss_bonuses so
    // that these entries win.
    if (group_a(kind) || group_b(kind)) {
        set_special(u, 5, 984);
        set_special(u, 6, 958);
        if (group_b(kind)) set_special(u, 7, 960);
    }
    fold_bonuses(u);
    // The bonuses count from here on, not only after the unit's next recalculation.
    chr_recalc(u);
    if (!probe_mode()) stage_enemy_seen(u);

    // These changes write final values directly and come after the last shared recalculation,
    // which would otherwise work them out afresh from growth.
    if (giant) make_giant(u);
    if (src) make_copy(u, src, strong_copy);
    if (hero >= 0) make_hero_copy(u, hero);
    // Current HP and MP are filled only now, since a giant or a copy has just had its maximum
    // replaced.
    plat::wr_i64(u, CHR::OFF_HP, stat(u, CHR::OFF_FINAL, 0));
    plat::wr_i64(u, CHR::OFF_MP, stat(u, CHR::OFF_FINAL, 1));
    return id;
}
