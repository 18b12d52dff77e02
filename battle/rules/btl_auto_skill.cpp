#include "battle/rules/btl_auto_skill.hpp"

#include <cstring>

#include "battle/rules/btl_area.hpp"
#include "battle/rules/btl_costs.hpp"
#include "battle/rules/btl_services.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "data/chr_sets.hpp"
#include "data/units/unit_rules.hpp"
#include "shell/common/random.hpp"

namespace {

constexpr uint32_t kSlots = CHR::SKILLSET_SLOTS;
// Kind 1206 changes its form with skill 563, which it uses only in its second form.
constexpr int32_t kKindShifter = 1206, kSkillShift = 563;
constexpr uint16_t kSecondForm = 2;

bool automatic(const uint8_t* unit) {
    return btl_unit::stage_unit(unit);
}
int32_t skill_at(const uint8_t* unit, uint32_t slot) {
    return plat::rd_i32(unit, chr_skillset_entry_off(unit, slot));
}
bool marked(const uint8_t* unit, uint32_t slot) {
    return unit[CHR::OFF_AUTO_MARKS + slot] != 0;
}
// The data model's rule: for a unit borrowing a skill set during a limit-break sortie, skills 83, 95 and 474 count
// as empty too.
bool usable(const uint8_t* unit, uint32_t slot) {
    return chr_skill_usable(unit, skill_at(unit, slot));
}
void select(uint8_t* unit, uint32_t slot) {
    plat::wr_u32(unit, CHR::OFF_SEL_ENTRY, slot);
    plat::wr_i32(unit, CHR::OFF_SEL_SKILL, skill_at(unit, slot));
    btl_stats_recompute(unit);
}
// The first of five slots from the start, cyclically, that passes; -1 when none does.
template <typename F> int32_t first_from(uint32_t start, F pass) {
    for (uint32_t i = 0; i < kSlots; i++) {
        const uint32_t slot = (start + i) % kSlots;
        if (pass(slot)) return static_cast<int32_t>(slot);
    }
    return -1;
}
// Where the rotation starts after an action, drawn by the number of usable slots.
uint32_t next_start(int32_t usable_slots, int32_t r) {
    switch (usable_slots) {
    case 2:
        return r < 25 ? 1 : 0;
    case 3:
        return r < 50 ? 0 : r < 75 ? 1 : 2;
    case 4:
        return r < 40 ? 0 : r < 60 ? 1 : r < 80 ? 2 : 3;
    case 5:
        return static_cast<uint32_t>(r / 20);
    default:
        return 0;
    }
}

} // namespace

void btl_auto_marks_clear(uint8_t* unit) {
    if (unit) std::memset(unit + CHR::OFF_AUTO_MARKS, 0, CHR::AUTO_MARKS_LEN);
}

void btl_auto_skill_turn(uint8_t* unit) {
    // A unit whose skill the battle scene's own choice picked keeps it.
    if (!automatic(unit) || unit[CHR::OFF_CHOICE_MARK] != 0) return;
    const int32_t active = chr_active_skill(unit);
    if (active != 0 && btl_skill_usable(unit, active)) return;
    const uint32_t start = (rnd_get() & 0xffff) % kSlots;
    const int32_t slot = first_from(start, [&](uint32_t s) { return usable(unit, s); });
    if (slot >= 0) select(unit, static_cast<uint32_t>(slot));
}

void btl_auto_skill_next(uint8_t* unit) {
    if (!automatic(unit)) return;
    int32_t slots = 0, used = 0;
    for (uint32_t s = 0; s < kSlots; s++) {
        if (!usable(unit, s)) continue;
        slots++;
        if (marked(unit, s)) used++;
    }
    // Every usable skill has had its turn: the rotation starts over.
    if (used == slots) btl_auto_marks_clear(unit);
    const uint32_t start = next_start(slots, (rnd_get() & 0xffff) % 100);
    int32_t slot = -1;
    if (btl_unit::kind(unit) == kKindShifter) {
        const bool second_form = plat::rd_u16(unit, CHR::OFF_EXTRA_TURNS) == kSecondForm;
        slot = first_from(start, [&](uint32_t s) {
            if (marked(unit, s)) return false;
            const int32_t skill = skill_at(unit, s);
            return second_form ? skill == kSkillShift : skill != kSkillShift && usable(unit, s);
        });
    }
    if (slot < 0) slot = first_from(start, [&](uint32_t s) { return !marked(unit, s) && usable(unit, s); });
    if (slot < 0) slot = first_from(start, [&](uint32_t s) { return usable(unit, s); });
    if (slot >= 0) select(unit, static_cast<uint32_t>(slot));
}

void btl_auto_skill_pick(uint8_t* unit) {
    if (!automatic(unit) || plat::rd_i32(unit, CHR::OFF_SEL_SKILL) == kSkillShift) return;
    const uint32_t selected = chr_sel_entry(unit), start = selected % kSlots;
    // A skill stands when, selected, it reaches somebody from where the unit stands.
    auto stands = [&](uint32_t s) {
        select(unit, s);
        return btl_target_cells_mark(unit) > 0;
    };
    if (first_from(start, [&](uint32_t s) {
            return !marked(unit, s) && skill_at(unit, s) != kSkillShift && usable(unit, s) && stands(s);
        }) >= 0)
        return;
    if (first_from(start, [&](uint32_t s) { return marked(unit, s) && usable(unit, s) && stands(s); }) >= 0) return;
    select(unit, selected);
}
