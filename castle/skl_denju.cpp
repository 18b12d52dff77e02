/*
 * Works out which skills one unit can pass to another and carries out the transfer. All steps
 * share the skl_denju record: the mask must be built for the chosen category before units are
 * tested or skills listed, and receiver, donor and skill must be set before the commit. A skill
 * can be passed when the mask allows it, the donor has it both usable and learned, and the
 * receiver does not.
 */
#include "castle/skl_denju.hpp"

#include <cstring>

#include "data/save.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

SKL_DENJU skl_denju;

namespace {

SKL_DENJU& D = skl_denju;
constexpr uint16_t kFull = CHR::SKF_USABLE | CHR::SKF_LEARNED;
constexpr int32_t kTraitsAlways[3] = {952, 1054, 1055};

// Each skill takes 4 bytes and its flags are the 16 bits at offset 2 of them, so skill 3 is read
// at 14 bytes past the table's start.
uint32_t flag_off(int32_t skill) {
    return CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill) + 2;
}
// Both bits are required; a skill that is only learned or only usable does not count. A null unit
// has no skills.
bool fully(const uint8_t* u, int32_t skill) {
    return u && (plat::rd_u16(u, flag_off(skill)) & kFull) == kFull;
}
bool hidden(int32_t s) {
    return skl_is_passive(s) || skl_in_hide_list(s) || skl_in_hide_list2(s) || skl_in_hide_list3(s);
}
bool in_mask(int32_t category, int32_t s) {
    if (!skl_is_listed(s)) return false;
    switch (category) {
    case 15:
        return skl_is_spell(s) && !hidden(s);
    case 22:
        return s != 1 && s != 40 && !skl_is_spell(s) && !skl_is_technique(s) && !hidden(s);
    case 41:
        // The three fixed ids stay in the technique mask even when a hide list or the passive test
        // would remove them.
        return skl_is_technique(s) &&
               (s == kTraitsAlways[0] || s == kTraitsAlways[1] || s == kTraitsAlways[2] || !hidden(s));
    default:
        return true;
    }
}

} // namespace

void skl_denju_mask_build(int32_t category) {
    std::memset(D.mask, 0, sizeof D.mask);
    for (int32_t s = 0; s < kDenjuSkillIds; s++) D.mask[s] = in_mask(category, s) ? 1 : 0;
}

// Human kinds are refused outright. While no receiver resolves, fully gives false for it, so one
// fully held skill within the mask is enough to qualify.
bool skl_denju_chr_ok(const uint8_t* unit) {
    if (!unit || kind_is_human(plat::rd_i32(unit, CHR::OFF_KIND))) return false;
    const uint8_t* receiver = chr_get_by_id(D.receiver);
    for (int32_t s = 0; s < kDenjuSkillIds; s++)
        if (D.mask[s] && fully(unit, s) && !fully(receiver, s)) return true;
    return false;
}

int32_t skl_denju_list(int32_t* out) {
    const uint8_t* receiver = chr_get_by_id(D.receiver);
    const uint8_t* donor = chr_get_by_id(D.donor);
    int32_t n = 0;
    if (receiver && donor)
        for (int32_t s = 1; s < kDenjuSkillIds; s++)
            if (D.mask[s] && fully(donor, s) && !fully(receiver, s) && skl_is_listed(s)) out[n++] = s;
    // The zeros are written even when the count is 0, so out needs room for six entries beyond the
    // skills found.
    for (int32_t i = 0; i < kDenjuListEnd; i++) out[n + i] = 0;
    return n;
}

void skl_denju_commit() {
    uint8_t* receiver = chr_get_by_id(D.receiver);
    uint8_t* donor = chr_get_by_id(D.donor);
    if (!receiver || !donor || D.skill <= 0 || D.skill >= kDenjuSkillIds) return;
    const uint32_t off = flag_off(D.skill);
    // The bits are OR-ed in, which keeps the receiver's other flags for this skill. The donor is
    // deleted only after this write.
    plat::wr_u16(receiver, off, static_cast<uint16_t>(plat::rd_u16(receiver, off) | kFull));
    chr_delete(donor);
    if (sys_para)
        plat::wr_i64(sys_para, SP::OFF_STAT_SKILL_PASSINGS,
                     add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_SKILL_PASSINGS), 1));
}

void skl_denju_filter(int32_t mode, int32_t only_id) {
    if (!sys_para) return;
    plat::wr_i32(sys_para, SP::OFF_LIST_EXCL_MODE, mode);
    // Old ids are wiped first so that none from an earlier filter stays active beside only_id.
    for (uint32_t i = 0; i < SP::LIST_EXCL_IDS; i++) plat::wr_i32(sys_para, SP::OFF_LIST_EXCL_IDS + 4 * i, 0);
    plat::wr_i32(sys_para, SP::OFF_LIST_EXCL_IDS, only_id);
}
