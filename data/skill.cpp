// Skill records, category membership, multi-hit patterns, weapons, learning by watching and skill-set editing.
#include "data/skill.hpp"

#include <initializer_list>

#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_status.hpp"
#include "data/chr_sets.hpp"
#include "data/main_scene_calls.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/skill_lists.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

namespace {

// Maps a special-move id back to its skill, for example 16384 + 660 = 17044 to 660; an id outside
// the special-move range comes back unchanged. The category lists, the item table and the
// multi-hit table hold plain ids, so a lookup without this step would miss a special move.
int32_t base_id(int32_t id) {
    return skl_is_hissatsu(id) ? id - kHissatsuBase : id;
}

// A missing record reads as 0, so a caller cannot tell it from a stored 0. The accessors built on
// this and on i32_field inherit that, which decides some of the tests further down.
int32_t u8_field(int32_t id, uint32_t off) {
    const uint8_t* r = skl_data_get(id);
    return r ? r[off] : 0;
}
int32_t i32_field(int32_t id, uint32_t off) {
    const uint8_t* r = skl_data_get(id);
    return r ? plat::rd_i32(r, off) : 0;
}

// True at the first list that holds the id. Numbers outside 1-20 give an empty list and so match
// nothing.
bool in_lists(int32_t id, std::initializer_list<int> lists) {
    for (int n : lists)
        if (skl_in_ranges(skl_category_list(n), id)) return true;
    return false;
}

struct SkillItem {
    int16_t skill, item;
};
// Scanned from the front until a negative skill, so the rows need no order (685 stands before
// 683), but the {-1, -1} row must stay last.
constexpr SkillItem kSkillItems[] = {{660, 1889}, {661, 1890}, {663, 1892}, {664, 1893}, {665, 1901}, {666, 1902},
                                     {667, 1903}, {668, 1904}, {669, 1905}, {670, 1906}, {671, 1907}, {672, 1908},
                                     {673, 1909}, {674, 1910}, {675, 1911}, {676, 1912}, {677, 1913}, {678, 1914},
                                     {679, 1915}, {680, 1924}, {681, 1925}, {682, 1916}, {687, 1928}, {688, 1929},
                                     {685, 1935}, {683, 1933}, {684, 1934}, {-1, -1}};

// The ids end at -1, which leaves room for nine in a row. Elements left out of an initialiser are
// zero, so without the -1 the id 0 would match.
struct MultiHit {
    int16_t ids[10];
    int8_t random_mode, flag, count, count2;
};
constexpr MultiHit kMultiHits[] = {
    {{222, 312, 323, 335, 346, 379, 389, 421, 456, -1}, 0, 1, 4, 4},
    {{223, 251, 281, 329, -1}, 1, 0, 2, 2},
    {{280, -1}, 1, 0, 8, 6},
    {{353, -1}, 0, 1, 7, 7},
    {{467, -1}, 0, 1, 8, 6},
    {{502, 562, -1}, 0, 1, 2, 2},
    {{622, -1}, 0, 1, 8, 8},
    {{413, 480, -1}, 0, 1, 1, 1},
};

// The three mastery passives of a weapon category (5 %, 10 %, 15 %), or 0 when it has none.
int32_t mastery_first(int32_t category) {
    // The result is the first of three consecutive skill ids: category 16 gives 842, standing for
    // 842, 843 and 844. Some categories share a set, as 2, 3 and 4 do with 809-811, and 7 and 11
    // have none.
    switch (category) {
    case 1:
        return 824;
    case 2:
    case 3:
    case 4:
        return 809;
    case 5:
    case 6:
        return 821;
    case 8:
        return 830;
    case 9:
        return 833;
    case 10:
        return 812;
    case 12:
    case 13:
        return 836;
    case 14:
        return 815;
    case 15:
        return 827;
    case 16:
        return 842;
    case 17:
        return 818;
    case 18:
        return 839;
    default:
        return 0;
    }
}

// After a change of the current set, the current action is the skill of the selected slot.
void sync_action(uint8_t* unit) {
    // Copies the slot as it is, so an emptied selected slot makes the current action 0. Call it
    // after the slots have their final content.
    plat::wr_u32(unit, CHR::OFF_SEL_SKILL, plat::rd_u32(unit, chr_skillset_entry_off(unit, chr_sel_entry(unit))));
}

} // namespace

const uint8_t* skl_data_get_fwd(int32_t id) {
    return skl_data_get(id);
}
int32_t skl_type(int32_t id) {
    return u8_field(id, SKL::OFF_TYPE);
}
bool skl_is_kind5(int32_t id) {
    return skl_type(id) == 5;
}
bool skl_is_kind10(int32_t id) {
    return skl_type(id) == 10;
}
int32_t skl_class(int32_t id) {
    return u8_field(id, SKL::OFF_CLASS);
}
int32_t skl_target_kind(int32_t id) {
    return u8_field(id, SKL::OFF_TARGET_KIND);
}
int32_t skl_sfx_kind(int32_t id) {
    return u8_field(id, SKL::OFF_SFX_KIND);
}
int32_t skl_is_listed(int32_t id) {
    return id < 0 ? 0 : u8_field(id, SKL::OFF_LISTED);
}
int32_t skl_is_listed_fwd(int32_t id) {
    return skl_is_listed(id);
}
int32_t skl_weapon_req(int32_t id) {
    return u8_field(id, SKL::OFF_WEAPON_REQ);
}
int32_t skl_courage_cost(int32_t id) {
    return u8_field(id, SKL::OFF_COURAGE_COST);
}
int32_t skl_value_min(int32_t id) {
    return i32_field(id, SKL::OFF_VALUE_MIN);
}
int32_t skl_value_max(int32_t id) {
    return i32_field(id, SKL::OFF_VALUE_MAX);
}
int32_t skl_spread(int32_t id) {
    return i32_field(id, SKL::OFF_SPREAD);
}
int32_t skl_value_c(int32_t id) {
    return i32_field(id, SKL::OFF_VALUE_C);
}
int32_t skl_stat_index(int32_t id) {
    return i32_field(id, SKL::OFF_STAT_INDEX);
}
int32_t skl_power_kind(int32_t id) {
    return i32_field(id, SKL::OFF_POWER_KIND);
}
int32_t skl_state_chance(int32_t id) {
    return i32_field(id, SKL::OFF_STATE_CHANCE);
}
int32_t skl_state_chance_alt(int32_t id) {
    return i32_field(id, SKL::OFF_STATE_CHANCE_ALT);
}
int32_t skl_uses_user_rate(int32_t id) {
    return i32_field(id, SKL::OFF_USES_USER_RATE);
}
int32_t skl_state_base(int32_t id) {
    return i32_field(id, SKL::OFF_STATE_BASE);
}
int32_t skl_value_e(int32_t id) {
    return i32_field(id, SKL::OFF_VALUE_E);
}
int32_t skl_range(int32_t id) {
    return i32_field(id, SKL::OFF_RANGE);
}
int32_t skl_value_d(int32_t id) {
    return i32_field(id, SKL::OFF_VALUE_D);
}
int32_t skl_mp_cost(int32_t id) {
    return i32_field(id, SKL::OFF_MP_COST);
}
int32_t skl_power_pct(int32_t id) {
    return i32_field(id, SKL::OFF_POWER_PCT);
}
int32_t skl_power_add(int32_t id) {
    return i32_field(id, SKL::OFF_POWER_ADD);
}
// A missing record also comes out as 100, since it reads as 0.
int32_t skl_damage_pct(int32_t id) {
    int32_t v = i32_field(id, SKL::OFF_DAMAGE_PCT);
    return v == 0 ? 100 : v;
}
int32_t skl_level_power(int32_t id) {
    return i32_field(id, SKL::OFF_LEVEL_POWER);
}
int32_t skl_call_add(int32_t id) {
    return i32_field(id, SKL::OFF_CALL_ADD);
}
int32_t skl_hit_mod(int32_t id) {
    return i32_field(id, SKL::OFF_HIT_MOD);
}

// With a unit given, skill 1 takes its area from the weapon in hand: type 12 gives 2, 15 gives 4,
// 16 gives 3. Other weapons, other ids and a null unit keep the kind stored in the record.
int32_t skl_area_kind(const uint8_t* unit, int32_t id) {
    int32_t kind = i32_field(id, SKL::OFF_AREA_KIND);
    if (id == 1 && unit) {
        switch (chr_weapon_type(unit)) {
        case 12:
            return 2;
        case 15:
            return 4;
        case 16:
            return 3;
        default:
            break;
        }
    }
    return kind;
}

// The range is half open and spans 2000 ids, so base_id turns a special-move id into 0-1999.
bool skl_is_hissatsu(int32_t id) {
    return id >= kHissatsuBase && id < kHissatsuBase + 2000;
}

// The pointer leads into the record itself; it is no copy and must not be kept longer than the
// record.
const char* skl_desc(int32_t id) {
    const uint8_t* r = skl_data_get(id);
    return r ? reinterpret_cast<const char*>(r + SKL::OFF_DESC) : nullptr;
}

// Lists 4 and 5 are empty at present, so lists 1-3 decide the result.
bool skl_is_spell(int32_t id) {
    return in_lists(base_id(id), {1, 2, 3, 4, 5});
}
bool skl_is_technique(int32_t id) {
    return in_lists(base_id(id), {16, 17, 18, 19});
}
bool skl_is_attack(int32_t id) {
    return in_lists(base_id(id), {1, 6, 11, 16});
}
// List 15 comes on top of the heal lists of the other groups; each skill in it also has an item in
// kSkillItems.
bool skl_is_heal(int32_t id) {
    return in_lists(base_id(id), {2, 7, 12, 15, 17});
}
bool skl_is_support(int32_t id) {
    return in_lists(base_id(id), {3, 8, 13, 18});
}
bool skl_in_hide_list(int32_t id) {
    return in_lists(base_id(id), {20});
}
// Tests the id as given, without base_id, so a special-move id is not passive. skl_is_technique
// does reduce the id and includes list 19, so passives count as techniques too.
bool skl_is_passive(int32_t id) {
    return in_lists(id, {19});
}
bool skl_in_hide_list2(int32_t id) {
    return skl_in_ranges(skl_hide_list2(), id);
}
bool skl_in_hide_list3(int32_t id) {
    return skl_in_ranges(skl_hide_list3(), id);
}

// Returns 0 when the skill has no item. The special form shares the item of its skill: 17044
// becomes 660 and gives 1889.
int32_t skl_item_of(int32_t id) {
    id = base_id(id);
    for (const SkillItem* p = kSkillItems; p->skill >= 0; p++)
        if (p->skill == id) return p->item;
    return 0;
}
bool skl_needs_item(int32_t id) {
    return skl_item_of(id) != 0;
}

// Four ids count whatever their type. A missing record has type 0 and therefore counts as a basic
// command as well.
bool skl_is_basic_command(int32_t id) {
    id = base_id(id);
    if (id == 1 || id == 37 || id == 40 || id == 41) return true;
    switch (skl_type(id)) {
    case 0:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

// An id without a record reads area kind 0 and is refused here. Target kinds 0 and 1 are refused
// too, then five single ids.
bool skl_is_unlearnable(int32_t id) {
    id = base_id(id);
    switch (i32_field(id, SKL::OFF_AREA_KIND)) {
    case 0:
    case 1:
    case 9:
    case 18:
    case 56:
    case 57:
        return true;
    default:
        break;
    }
    if (skl_target_kind(id) < 2) return true;
    return id == 401 || id == 418 || id == 485 || id == 486 || id == 522;
}

// Shared result of the last lookup. Each skl_multi_hit variant overwrites all four, so read them
// before asking about another skill.
int32_t skl_mh_random_mode = 0, skl_mh_flag = 0, skl_mh_count = 1, skl_mh_count2 = 1;

int32_t skl_multi_hit(int32_t id) {
    id = base_id(id);
    // The defaults go in first, so a skill without a row reports one hit and not the pattern of
    // the previous lookup.
    skl_mh_random_mode = 0, skl_mh_flag = 0, skl_mh_count = 1, skl_mh_count2 = 1;
    for (const MultiHit& m : kMultiHits) {
        for (int16_t s : m.ids) {
            if (s < 0) break;
            if (s != id) continue;
            skl_mh_random_mode = m.random_mode, skl_mh_flag = m.flag, skl_mh_count = m.count;
            skl_mh_count2 = m.count2;
            return skl_mh_count2;
        }
    }
    return skl_mh_count2;
}
int32_t skl_multi_hit_flag(int32_t id) {
    // The comma runs the lookup before the global is read; the other order would return the flag
    // of the previous skill.
    return skl_multi_hit(id), skl_mh_flag;
}
int32_t skl_multi_hit_count(int32_t id) {
    return skl_multi_hit(id), skl_mh_count;
}
int32_t skl_multi_hit_count2(int32_t id) {
    return skl_multi_hit(id);
}
// The count matters here just for rows in random mode: skill 280 gives 8, while 467 also has count
// 8 but mode 0 and gives 1.
int32_t skl_multi_hit_random(int32_t id) {
    skl_multi_hit(id);
    return skl_mh_random_mode ? skl_mh_count : 1;
}

// Three results: 0 for the wrong weapon, 1 when there is no requirement or no unit, 2 when the
// weapon is the required one. A plain truth test therefore accepts both 1 and 2.
int32_t skl_weapon_match(const uint8_t* unit, int32_t id) {
    int32_t req = skl_weapon_req(id);
    if (!unit || req == 0) return 1;
    return chr_weapon_type(unit) == req ? 2 : 0;
}

// Adds up the known passives of the required weapon, so the sum runs from 0 to 30. For category
// 10, knowing 812 and 814 but not 813 gives 5 + 15 = 20. A skill without a requirement, or a unit
// with another weapon, gets 0.
int32_t skl_weapon_mastery(const uint8_t* unit, int32_t id) {
    if (!unit) return 1;
    int32_t req = skl_weapon_req(id);
    if (req == 0 || chr_weapon_type(unit) != req) return 0;
    int32_t first = mastery_first(req);
    if (first == 0) return 0;
    int32_t sum = 0;
    for (int32_t i = 0; i < 3; i++)
        if (chr_skill_known(unit, first + i)) sum += 5 * (i + 1);
    return sum;
}

// Sets the learn mark for a skill the unit has watched. A special move is marked without a roll,
// other skills need a lucky one. A failed roll leaves an earlier mark as it was; the two later
// checks are what clear it.
void skl_learn_roll(uint8_t* unit, int32_t id) {
    if (!unit) return;
    if (skl_is_hissatsu(id)) {
        plat::wr_u32(unit, CHR::OFF_LEARN_MARK, 1);
    } else {
        // The sum is 64 bits wide so that a large learn bonus cannot overflow it.
        int64_t chance =
            static_cast<int64_t>(i32_field(id, SKL::OFF_WATCH_CHANCE)) + plat::rd_i32(unit, CHR::OFF_LEARN_BONUS);
        if (btl_status_find(unit, 172)) chance += 50;
        // The mask keeps the number non-negative and the remainder is 0-99, so a chance of 30
        // succeeds on 0-29. A chance of 0 or less cannot succeed and one of 100 or more cannot
        // fail.
        if (static_cast<int64_t>((rnd_get() & 0xFFFF) % 100) < chance) plat::wr_u32(unit, CHR::OFF_LEARN_MARK, 1);
        if (plat::rd_u32(unit, CHR::OFF_ROLE) == 2) plat::wr_u32(unit, CHR::OFF_LEARN_MARK, 0);
    }
    // Comes last so that it also overrides the mark a special move got without a roll.
    if (skl_is_unlearnable(id)) plat::wr_u32(unit, CHR::OFF_LEARN_MARK, 0);
}

// Empties each slot of the selected unit's current set that holds the id, without stopping at the
// first. The current action and the stats are refreshed after the loop, once the slots are final.
void skl_slot_remove(int32_t id) {
    uint8_t* unit = party_sel_unit;
    if (!unit) return;
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++) {
        uint32_t off = chr_skillset_entry_off(unit, e);
        if (plat::rd_i32(unit, off) == id) plat::wr_u32(unit, off, 0);
    }
    sync_action(unit);
    btl_stats_recompute(unit);
}

// Puts a skill into a slot, exchanging the two slots if the set already holds it. With 102 in slot
// 0 and 205 in slot 3, setting slot 0 to 205 leaves 205 in slot 0 and 102 in slot 3.
void skl_slot_set(int32_t slot, int32_t id) {
    uint8_t* unit = party_sel_unit;
    if (!unit || slot < 0 || slot >= static_cast<int32_t>(CHR::SKILLSET_SLOTS)) return;
    int32_t j = -1;
    for (int32_t e = 0; e < static_cast<int32_t>(CHR::SKILLSET_SLOTS); e++) {
        uint32_t off = chr_skillset_entry_off(unit, e);
        if (plat::rd_i32(unit, off) != id) continue;
        if (e == slot) return;
        // Remembers where the skill was and empties that slot, so the id does not end up in the
        // set twice.
        j = e;
        plat::wr_u32(unit, off, 0);
    }
    uint32_t target = chr_skillset_entry_off(unit, slot);
    // kSkillSlotEmpty is the caller's request to clear; an empty slot itself is stored as 0.
    if (id == kSkillSlotEmpty) {
        plat::wr_u32(unit, target, 0);
    } else {
        // The old content must be read before it is overwritten. If it was 0, the exchange becomes
        // a plain move and the source slot stays empty.
        uint32_t previous = plat::rd_u32(unit, target);
        plat::wr_i32(unit, target, id);
        if (j >= 0) plat::wr_u32(unit, chr_skillset_entry_off(unit, j), previous);
    }
    sync_action(unit);
}
