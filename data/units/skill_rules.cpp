// Which skill a unit acts with, how skills are selected, counted, used and mastered, and borrowing another
// unit's skill set.
#include <algorithm>
#include <cstring>

#include "battle/rules/btl_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/chr_sets.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_recalc.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

// The number of entries chr_skill_cycle steps through. chr_skill_select accepts the range set by
// SKILLSET_ENTRIES instead.
constexpr int32_t kSkillSlots = static_cast<int32_t>(CHR::SKILLSET_SLOTS);
// The set index that receives a lender's entries, so a borrow leaves the entries of the unit's own
// set in place unless that set is this one.
constexpr uint32_t kBorrowSet = 7;
constexpr uint16_t kUseCountMax = 9999;

bool stage_unit(const uint8_t* unit) {
    return plat::rd_u32(unit, CHR::OFF_STAGE_UNIT) != 0;
}

bool borrowing(const uint8_t* unit) {
    return plat::rd_u32(unit, CHR::OFF_BORROWED) != 0;
}

// Reads through the unit's current set, so the same call gives another skill once OFF_SKILLSET_CUR
// has changed.
int32_t entry_of(const uint8_t* unit, uint32_t e) {
    return plat::rd_i32(unit, chr_skillset_entry_off(unit, e));
}

// Each skill has a four-byte record: the use count in the first two bytes, the flags in the next
// two. For skill 3 the count is at +12 and the flags at +14.
uint32_t flags_off(int32_t skill) {
    return CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2;
}

// Must hold before a skill number is turned into a record offset; otherwise the access would land
// outside the skill records.
bool valid_skill(int32_t skill) {
    return skill >= 0 && skill < static_cast<int32_t>(CHR::SKILL_FLAG_IDS);
}

// Selects entry e of the current set.
void select(uint8_t* unit, uint32_t e) {
    // The entry number and the skill it holds are stored side by side, so both have to be written
    // together. Code that changes the current set must refresh the skill as well.
    plat::wr_u32(unit, CHR::OFF_SEL_ENTRY, e);
    plat::wr_i32(unit, CHR::OFF_SEL_SKILL, entry_of(unit, e));
}

// Cuts the 64-bit value at cur down to the one at max; a lower value is not raised.
void lower_to(uint8_t* unit, uint32_t cur, uint32_t max) {
    if (plat::rd_i64(unit, cur) > plat::rd_i64(unit, max)) plat::wr_i64(unit, cur, plat::rd_i64(unit, max));
}

} // namespace

// Units off the stage may use any nonzero skill that is not of type 5. On the stage, a unit with
// its own set is refused hissatsu skills, while a borrowing unit is checked against the barred
// lists and type 10 instead.
bool chr_skill_usable(const uint8_t* unit, int32_t skill) {
    if (!unit || skill == 0 || skl_type(skill) == 5) return false;
    if (!stage_unit(unit)) return true;
    if (!borrowing(unit)) return !skl_is_hissatsu(skill);
    bool limit_break = sys_para && plat::rd_u32(sys_para, SP::OFF_LIMIT_BREAK_MODE) != 0;
    if (limit_break && (skill == 83 || skill == 95 || skill == 474)) return false;
    constexpr int32_t kBarred[9] = {134, 442, 449, 451, 457, 462, 496, 505, 507};
    if (std::find(kBarred, kBarred + 9, skill) != kBarred + 9) return false;
    return skl_type(skill) != 10;
}

// A refused entry leaves the selection as it was. The battle values are recomputed after the
// selection is stored, unlike in chr_skill_cycle, which leaves that to its caller.
bool chr_skill_select(uint8_t* unit, int32_t entry) {
    if (!unit || entry < 0 || entry >= static_cast<int32_t>(CHR::SKILLSET_ENTRIES)) return false;
    if (!chr_skill_usable(unit, entry_of(unit, static_cast<uint32_t>(entry)))) return false;
    select(unit, static_cast<uint32_t>(entry));
    btl_stats_recompute(unit);
    return true;
}

// Moves by step until a usable entry turns up, for at most ten tries. On false the old selection
// stays.
bool chr_skill_cycle(uint8_t* unit, int32_t step) {
    if (!unit) return false;
    int32_t index = static_cast<int32_t>(chr_sel_entry(unit));
    for (int32_t tries = 0; tries < 10; tries++) {
        // The second remainder keeps the index in range for negative steps: from 0 with step -1 it
        // becomes the last slot. An index beyond the slots is also wrapped back.
        index = ((index + step + kSkillSlots) % kSkillSlots + kSkillSlots) % kSkillSlots;
        if (chr_skill_usable(unit, entry_of(unit, static_cast<uint32_t>(index)))) {
            select(unit, static_cast<uint32_t>(index));
            return true;
        }
    }
    return false;
}

// An override takes precedence over the selected skill. If the override is not usable the result
// is 0; the selected skill is not tried in its place.
int32_t chr_active_skill(const uint8_t* unit) {
    if (!unit) return 0;
    int32_t skill = plat::rd_i32(unit, CHR::OFF_SKILL_OVERRIDE);
    if (skill == 0) skill = plat::rd_i32(unit, CHR::OFF_SEL_SKILL);
    return skill != 0 && chr_skill_usable(unit, skill) ? skill : 0;
}

// Counts copies, so a skill held in two slots and once among the special skills gives 3. Passing 0
// counts the places that hold 0.
int32_t chr_skill_count(const uint8_t* unit, int32_t skill) {
    if (!unit) return 0;
    int32_t n = 0;
    for (uint32_t e = 0; e < CHR::SKILLSET_SLOTS; e++) n += entry_of(unit, e) == skill ? 1 : 0;
    for (uint32_t e = 0; e < CHR::SPECIAL_SKILLS; e++)
        n += plat::rd_i32(unit, CHR::OFF_SPECIAL_SKILLS + 4 * e) == skill ? 1 : 0;
    return n;
}

int32_t chr_ability_count(const uint8_t* unit, int32_t skill) {
    return unit ? chr_skill_count(unit, skill) + soubi_feature_count(unit, skill) : 0;
}

// The range check comes before flags_off builds an offset from the number. Skills that are not
// passive give false whatever their flags say.
bool chr_skill_known(const uint8_t* unit, int32_t skill) {
    if (!unit || !valid_skill(skill) || !skl_is_passive(skill)) return false;
    return (plat::rd_u16(unit, flags_off(skill)) & (CHR::SKF_USABLE | CHR::SKF_LEARNED)) != 0;
}

// A D value of 6 gives (6 + 4) * 5 = 50 uses. The 100,000 for type 10 is more than the 16-bit use
// counter can hold, so chr_skill_use_count does not report mastery for that type.
int32_t skill_master_uses(int32_t skill) {
    return skl_type(skill) == 10 ? 100000 : (skl_value_d(skill) + 4) * 5;
}

// Records one use and raises the mastery marks when a threshold is met. The marks are set here but
// not cleared, and they are set again on later uses while the condition holds.
void chr_skill_use_count(uint8_t* unit, int32_t skill) {
    if (!unit) return;
    if (skl_is_hissatsu(skill)) {
        plat::wr_i64(unit, CHR::OFF_SPECIAL_USES, add_cap64(plat::rd_i64(unit, CHR::OFF_SPECIAL_USES), 1));
        if (sys_para)
            plat::wr_i64(sys_para, SP::OFF_SPECIAL_MOVES_USED,
                         add_cap64(plat::rd_i64(sys_para, SP::OFF_SPECIAL_MOVES_USED), 1));
        // After the two totals, a hissatsu is counted on the record of the skill kHissatsuBase
        // below it. The range check must follow this step because it tests the reduced number.
        skill -= kHissatsuBase;
    }
    if (!valid_skill(skill)) return;
    uint32_t count_off = CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill);
    uint16_t count = plat::rd_u16(unit, count_off);
    // The count stops at 9,999 instead of wrapping round to 0.
    if (count < kUseCountMax) count++;
    plat::wr_u16(unit, count_off, count);
    uint16_t flags = plat::rd_u16(unit, flags_off(skill));
    if (count >= skill_master_uses(skill) && !(flags & CHR::SKF_SPECIAL_LEARNED))
        plat::wr_u16(unit, CHR::OFF_MASTERY, 1);
    // This case needs SKF_SPECIAL_LEARNED and the one above needs it absent, so one use raises at
    // most one of the two marks. Here the threshold is a fixed 50 uses.
    if ((flags & CHR::SKF_SPECIAL_LEARNED) && !(flags & CHR::SKF_LEARNED) && count >= 50)
        plat::wr_u16(unit, CHR::OFF_MASTERY_SPECIAL, 1);
}

void chr_skillset_borrow(uint8_t* unit, int32_t other_id) {
    uint8_t* other = chr_get_by_id(other_id);
    if (!unit || !other) return;
    // Saved on the first borrow alone: a second borrow before a restore would otherwise store the
    // first lender's set as the unit's own.
    if (!borrowing(unit)) {
        plat::wr_u32(unit, CHR::OFF_OWN_SET_SAVED, chr_skillset_cur(unit));
        for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++)
            plat::wr_i32(unit, CHR::OFF_OWN_ENTRIES_SAVED + 4 * e, entry_of(unit, e));
        std::memcpy(unit + CHR::OFF_OWN_SPECIALS_SAVED, unit + CHR::OFF_SPECIAL_SKILLS, 4 * CHR::SPECIAL_SKILLS);
    }
    // The lender's values: its finals and the battle values after them, its skills, its HP and MP.
    std::memmove(unit + CHR::OFF_FINAL, other + CHR::OFF_FINAL, 2 * CHR::STAT_COUNT * 8);
    // The target set is named outright because the unit's current set has not been switched yet.
    // The source is whichever set the lender has current.
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++)
        plat::wr_i32(unit, CHR::skillset_entry(kBorrowSet, e), entry_of(other, e));
    std::memmove(unit + CHR::OFF_SPECIAL_SKILLS, other + CHR::OFF_SPECIAL_SKILLS, 4 * CHR::SPECIAL_SKILLS);
    plat::wr_i64(unit, CHR::OFF_HP, plat::rd_i64(other, CHR::OFF_HP));
    plat::wr_i64(unit, CHR::OFF_MP, plat::rd_i64(other, CHR::OFF_MP));
    // The set is switched and the borrowed mark raised before the selection is refreshed: entry_of
    // then reads the copied entries, and chr_skill_usable applies the rules for borrowing units
    // during the cycle below.
    plat::wr_u32(unit, CHR::OFF_SKILLSET_CUR, kBorrowSet);
    plat::wr_u32(unit, CHR::OFF_BORROWED, 1);
    plat::wr_u32(unit, CHR::OFF_BORROWED_KIND, plat::rd_u32(other, CHR::OFF_KIND));
    plat::wr_i32(unit, CHR::OFF_SEL_SKILL, entry_of(unit, chr_sel_entry(unit)));
    // The first two finals are the HP and MP maxima, eight bytes each, so the copied values are
    // held to the copied maxima.
    lower_to(unit, CHR::OFF_HP, CHR::OFF_FINAL);
    lower_to(unit, CHR::OFF_MP, CHR::OFF_FINAL + 8);
    chr_skill_cycle(unit, 1);
    chr_recalc(unit);
    btl_stats_recompute(unit);
}

// Does nothing unless the unit is borrowing, so a second call is harmless. Stats, HP and MP are
// not recomputed here.
void chr_skillset_restore(uint8_t* unit) {
    if (!unit || !borrowing(unit)) return;
    uint32_t set = plat::rd_u32(unit, CHR::OFF_OWN_SET_SAVED);
    // A saved set number out of range falls back to set 0.
    plat::wr_u32(unit, CHR::OFF_SKILLSET_CUR, set < CHR::SKILLSET_COUNT ? set : 0);
    for (uint32_t e = 0; e < CHR::SKILLSET_ENTRIES; e++)
        plat::wr_i32(unit, CHR::OFF_OWN_ENTRIES_SAVED + 4 * e, entry_of(unit, e));
    // The special skills have a single place that the borrow overwrote, so they must come back
    // from the saved copy.
    std::memcpy(unit + CHR::OFF_SPECIAL_SKILLS, unit + CHR::OFF_OWN_SPECIALS_SAVED, 4 * CHR::SPECIAL_SKILLS);
    plat::wr_i32(unit, CHR::OFF_SEL_SKILL, entry_of(unit, chr_sel_entry(unit)));
    chr_skill_cycle(unit, 1);
    plat::wr_u32(unit, CHR::OFF_BORROWED, 0);
}

void chr_recalc_heal(uint8_t* unit) {
    if (!unit) return;
    // Comes before the refill, which copies the new maxima from the finals. In other states HP and
    // MP are left as chr_recalc leaves them.
    chr_recalc(unit);
    uint32_t state = plat::rd_u32(unit, CHR::OFF_STATE);
    if (state == CHR::STATE_READY || state == CHR::STATE_SHOWN_TRAINING || state == CHR::STATE_SHOWN_RESTING) {
        plat::wr_i64(unit, CHR::OFF_HP, plat::rd_i64(unit, CHR::OFF_FINAL));
        plat::wr_i64(unit, CHR::OFF_MP, plat::rd_i64(unit, CHR::OFF_FINAL + 8));
    }
}
