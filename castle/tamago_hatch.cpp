/*
 * Runs an egg from warming to hatching. While the egg is warming, each inherit call can add at
 * most one skill taken from the units warming it; the turn count then tells when it is due, and
 * the commit turns it into an ordinary unit and frees its warmers. Egg and warmers are tied
 * together by state and by the egg's unit id stored in each warmer. Inheritance has to come before
 * the commit, which ends the warming state that it requires.
 */
#include "castle/tamago_hatch.hpp"

#include <algorithm>
#include <vector>

#include "castle/tamago_warming.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/random.hpp"

int32_t tamago_hatch_id = 0;

namespace {
constexpr int32_t kSpecialOffset = 16384;
constexpr int32_t kSkillIds = static_cast<int32_t>(CHR::SKILL_FLAG_IDS);
constexpr uint8_t kGroupNormal = 1;

bool in_use(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_IN_USE) != 0;
}
bool is_egg(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0;
}
uint32_t state(const uint8_t* u) {
    return plat::rd_u32(u, CHR::OFF_STATE);
}
int32_t unit_id(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_UNIT_ID);
}
uint16_t skill_flags(const uint8_t* u, int32_t skill) {
    return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2);
}
// Special skill ids lie 16384 above their plain ones, so 16484 becomes 100. Flags and inherited
// slots are checked by plain id.
int32_t plain(int32_t skill) {
    return skl_is_hissatsu(skill) ? skill - kSpecialOffset : skill;
}
// Visits the pool in slot order, both ends included, and cannot be stopped early; a caller that
// wants only the first match must guard for that itself.
template <class F> void each_companion(F f) {
    for (int32_t slot = CHR_SLOTS::POOL_FIRST; slot <= CHR_SLOTS::POOL_LAST; ++slot)
        if (uint8_t* u = chr_get_by_slot(slot); u && in_use(u)) f(u);
}
// Gives 0 to n - 1; n must not be 0, which is why the inherit step returns before its first draw
// when there are no warmers.
uint32_t draw(uint32_t n) {
    return static_cast<uint32_t>(rnd_get()) % n;
}
// The egg's first empty inherited-skill slot, -1 when all are taken.
int32_t free_slot(const uint8_t* egg) {
    for (uint32_t i = 0; i < CHR::INHERITED_SKILLS; ++i)
        if (plat::rd_u32(egg, CHR::OFF_INHERITED + 4 * i) == 0) return static_cast<int32_t>(i);
    return -1;
}
void store(uint8_t* egg, int32_t slot, int32_t skill) {
    plat::wr_u32(egg, CHR::OFF_INHERITED + 4 * static_cast<uint32_t>(slot), static_cast<uint32_t>(skill));
}
int32_t set_skill(const uint8_t* u, uint32_t entry) {
    // The remainder keeps the stored set number inside the skillset table.
    const uint32_t set = plat::rd_u32(u, CHR::OFF_SKILLSET_CUR) % CHR::SKILLSET_COUNT;
    return plat::rd_i32(u, CHR::skillset_entry(set, entry));
}
} // namespace

// Either flag on the egg is enough to refuse a skill, and so is its presence in an inherited slot,
// so the slots never receive a duplicate.
bool tamago_skill_ok(const uint8_t* egg, int32_t skill) {
    const int32_t s = plain(skill);
    if (!egg || s <= 0 || s >= kSkillIds) return false;
    if (skill_flags(egg, s) & (CHR::SKF_USABLE | CHR::SKF_LEARNED)) return false;
    for (uint32_t i = 0; i < CHR::INHERITED_SKILLS; ++i)
        if (plat::rd_i32(egg, CHR::OFF_INHERITED + 4 * i) == s) return false;
    return true;
}

void tamago_skill_inherit(uint8_t* egg) {
    if (!egg || !is_egg(egg) || state(egg) != CHR::STATE_WARMING) return;
    const int32_t target = free_slot(egg);
    if (target < 0) return;
    std::vector<uint8_t*> warmers;
    each_companion([&](uint8_t* u) {
        if (state(u) == CHR::STATE_WARMING && plat::rd_i32(u, CHR::OFF_WARM_EGG) == unit_id(egg) && !is_egg(u))
            warmers.push_back(u);
    });
    if (warmers.empty()) return;
    const uint32_t n = static_cast<uint32_t>(warmers.size());

    // First pass: each warmer in turn may offer one skill of its current set, at even odds.
    uint32_t start = draw(n);
    // Starts after the drawn position and wraps, visiting each warmer once: with 3 warmers and a
    // start of 1 the order is 2, 0, 1.
    for (uint32_t i = 1; i <= n; ++i) {
        const uint8_t* w = warmers[(start + i) % n];
        if (draw(100) >= 50) continue;
        int32_t skill = set_skill(w, draw(CHR::SKILLSET_SLOTS));
        // An empty entry or skill 1 earns one redraw. A second empty entry ends this warmer's
        // turn, but skill 1 is accepted as an offer the second time.
        if (skill == 0 || skill == 1) {
            skill = set_skill(w, draw(CHR::SKILLSET_SLOTS));
            if (skill == 0) continue;
        }
        skill = plain(skill);
        if (tamago_skill_ok(egg, skill)) return store(egg, target, skill);
    }

    // Second pass: every learned skill of the warmers so far, drawn from as many times as there are.
    std::vector<int32_t> cand;
    start = draw(n);
    for (uint32_t i = 1; i <= n; ++i) {
        const uint8_t* w = warmers[(start + i) % n];
        // Candidates are not cleared between warmers, so a skill known by several is listed
        // several times and is more likely to be drawn. The size limit holds the list to one entry
        // per skill id in number.
        for (int32_t s = 1; s < kSkillIds && cand.size() < static_cast<size_t>(kSkillIds); ++s) {
            const int32_t type = skl_type(s);
            const uint16_t f = skill_flags(w, s);
            if (type == 0 || type == 8 || type == 10) continue;
            if ((f & CHR::SKF_USABLE) && (f & (CHR::SKF_LEARNED | CHR::SKF_SPECIAL_LEARNED))) cand.push_back(s);
        }
        if (cand.empty()) continue;
        // The value is unused, but the call takes a number from the random sequence, so removing
        // it would change the draws that follow.
        rnd_get();
        const uint32_t len = static_cast<uint32_t>(cand.size());
        // Draws may repeat, so a usable candidate can be missed in all len tries. The next warmer
        // then widens the list, and after the last one the egg may be left without a new skill.
        for (uint32_t t = 0; t < len; ++t) {
            const int32_t skill = cand[draw(len)];
            if (skill != 0 && tamago_skill_ok(egg, skill)) return store(egg, target, skill);
        }
    }
}

int32_t tamago_turns_left(const uint8_t* unit) {
    if (!unit) return 0;
    // One turn covers 5 points of need, rounded up: a need of 12 is 3 turns, and after 1 turn 2
    // are left. The 64-bit arithmetic lets an overdue egg go negative and be raised to 0 instead
    // of wrapping.
    const int64_t turns = (static_cast<int64_t>(plat::rd_u32(unit, CHR::OFF_HATCH_NEED)) + 4) / 5 -
                          plat::rd_u32(unit, CHR::OFF_EGG_TURNS);
    return static_cast<int32_t>(std::max<int64_t>(turns, 0));
}

int32_t tamago_find_hatchable() {
    int32_t found = 0;
    each_companion([&](uint8_t* u) {
        // The found test keeps the first egg in slot order; without it the last one due would win.
        // The result is 0 when none is due.
        if (!found && is_egg(u) && state(u) == CHR::STATE_WARMING && tamago_turns_left(u) == 0) found = unit_id(u);
    });
    return found;
}

void tamago_hatch_commit() {
    uint8_t* born = tamago_hatch_id > 0 ? chr_get_by_id(tamago_hatch_id) : nullptr;
    if (!born) return;
    // The hatched unit leaves the warming state before the pool is walked, so the loop below
    // passes over it and changes only its warmers.
    plat::wr_u32(born, CHR::OFF_STATE, CHR::STATE_READY);
    plat::wr_u32(born, CHR::OFF_EGG_MARK, 0);
    plat::wr_u32(born, CHR::OFF_WARM_EGG, 0);
    born[CHR::OFF_GROUP] = kGroupNormal;
    const int32_t kind = plat::rd_i32(born, CHR::OFF_KIND);
    if (sys_para && kind >= 0 && static_cast<uint32_t>(kind) < SP::KIND_FLAGS) sys_para[SP::OFF_KIND_OWNED + kind] = 1;
    const int32_t id = unit_id(born);
    each_companion([&](uint8_t* u) {
        // Units warming another egg keep their link and state, as only those pointing at this
        // unit's id are released.
        if (state(u) != CHR::STATE_WARMING || plat::rd_i32(u, CHR::OFF_WARM_EGG) != id) return;
        plat::wr_u32(u, CHR::OFF_WARM_EGG, 0);
        plat::wr_u32(u, CHR::OFF_EGG_MARK, 0);
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    });
}
