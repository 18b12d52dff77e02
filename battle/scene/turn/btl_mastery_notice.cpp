// Skill mastery, looked at while the player phase rests: a skill used often enough becomes a special move, and a
// special move used fifty times becomes a plain skill again, each told in a pop-up. A unit's mark says that one of
// its skills may have got there; a look that finds none clears it.
#include <cstdio>

#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace {

constexpr int32_t kFirstSkill = 2;
constexpr uint16_t kPlainUses = 50;

bool counted(int32_t skill) {
    return skl_is_listed(skill) && !skl_is_kind5(skill) && !skl_is_kind10(skill) && !skl_is_passive(skill);
}
uint32_t entry(int32_t skill) {
    return CHR::OFF_SKILL_FLAGS + 4 * static_cast<uint32_t>(skill);
}

struct Pass {
    uint32_t mark;                      // the unit's word that asks for the pass
    bool (*ready)(const uint8_t*, int); // the skill has got there
    uint16_t flag;                      // what it gets
    const char* first;                  // the end of the first line
    const char* second;
};
bool to_special(const uint8_t* u, int skill) {
    const uint16_t flags = plat::rd_u16(u, entry(skill) + 2);
    return !(flags & CHR::SKF_SPECIAL_LEARNED) && plat::rd_u16(u, entry(skill)) >= skill_master_uses(skill);
}
bool to_plain(const uint8_t* u, int skill) {
    const uint16_t flags = plat::rd_u16(u, entry(skill) + 2);
    return (flags & CHR::SKF_SPECIAL_LEARNED) && !(flags & CHR::SKF_LEARNED) &&
           plat::rd_u16(u, entry(skill)) >= kPlainUses;
}
const Pass kPasses[] = {
    {CHR::OFF_MASTERY, to_special, CHR::SKF_SPECIAL_LEARNED, "のスキルが", "必殺技として、つかえるようになった！！"},
    {CHR::OFF_MASTERY_SPECIAL, to_plain, CHR::SKF_LEARNED, "の必殺技のスキルが",
     "通常技として、つかえるようになった！！"},
};

void tell(const uint8_t* u, int32_t skill, const Pass& p) {
    char line[256];
    std::snprintf(line, sizeof line, "%.64sの%.64s%s", reinterpret_cast<const char*>(u + CHR::OFF_NAME),
                  skl_name(skill), p.first);
    info_reset();
    info_set_title("");
    info_add_line(line);
    info_add_line(p.second);
    info_show();
}

// One pass over the unit's skills: true when a skill got there (told, the phase waits).
bool pass(uint8_t* u, const Pass& p) {
    if (plat::rd_u16(u, p.mark) == 0) return false;
    for (int32_t skill = kFirstSkill; skill < static_cast<int32_t>(CHR::SKILL_FLAG_IDS); skill++) {
        if (!counted(skill) || !p.ready(u, skill)) continue;
        plat::wr_u16(u, entry(skill) + 2, plat::rd_u16(u, entry(skill) + 2) | p.flag);
        tell(u, skill, p);
        hit_suspend_all();
        btl_player_state = kPlayerMastery;
        return true;
    }
    plat::wr_u16(u, p.mark, 0);
    return false;
}

} // namespace

int32_t btl_mastery_notice() {
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || plat::rd_u32(u, CHR::OFF_IN_USE) == 0 || plat::rd_u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
        for (const Pass& p : kPasses)
            if (pass(u, p)) return 1;
    }
    return 0;
}
