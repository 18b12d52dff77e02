// Leaving the map: the unit goes off its list, counts its battle, keeps its knock-out mark and rests for some
// turns; a guest goes back to waiting.
#include "battle/rules/btl_status.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/unit_state.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unit_rules.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kRoleGuest = 12;
constexpr uint16_t kMarkKnockedOut = 1, kMarkFled = 2, kMarkKept = 10;
constexpr uint8_t kKoLeft = 1, kKoMarked = 2;

// The order of steps matters: the mark and the best turn count are worked out from HP and the
// battle fields before chr_rest_start sets HP to 0 and the loop below clears those fields.
void leave(int32_t unit_id, bool ko) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    chr_skillset_restore(u);
    u[CHR::OFF_SORTIE_MEMBER] = 0;
    if (ko) u[CHR::OFF_KO_BITS] = 0;

    const bool guest = plat::rd_u32(u, CHR::OFF_ROLE) == kRoleGuest;
    if (guest)
        deploy_guest_remove(unit_id);
    else
        deploy_remove(unit_id);

    uint16_t mark = plat::rd_u16(u, CHR::OFF_KO_MARK);
    if (plat::rd_i64(u, CHR::OFF_HP) <= 0) {
        // A mark of 10 or more outlives the knock-out: at HP 0 a mark of 2 becomes 1, while 12
        // stays 12.
        if (mark < kMarkKept) mark = kMarkKnockedOut;
        if (ko) u[CHR::OFF_KO_BITS] = kKoLeft;
    }
    // Later tests win: this one replaces even a kept mark, and OFF_WORD_5192 below clears
    // whichever mark was chosen.
    if (plat::rd_u32(u, CHR::OFF_NO_TALLY)) mark = kMarkFled;
    if (plat::rd_u16(u, CHR::OFF_BATTLE_FLAG))
        plat::wr_i64(u, CHR::OFF_BATTLE_COUNT, add_cap64(plat::rd_i64(u, CHR::OFF_BATTLE_COUNT), 1));
    if (!plat::rd_u32(u, CHR::OFF_MISSION_MARK) &&
        plat::rd_i64(u, CHR::OFF_TURN_COUNT) > plat::rd_i64(u, CHR::OFF_TURN_COUNT_BEST))
        plat::wr_i64(u, CHR::OFF_TURN_COUNT_BEST, plat::rd_i64(u, CHR::OFF_TURN_COUNT));
    if (plat::rd_u32(u, CHR::OFF_WORD_5192)) mark = 0;
    // Tested once the mark is final, so a mark reset to 0 leaves this bit unset.
    if (ko && mark) u[CHR::OFF_KO_BITS] |= kKoMarked;
    plat::wr_u16(u, CHR::OFF_KO_MARK, mark);

    plat::wr_u16(u, CHR::OFF_BATTLE_FLAG, 0);
    for (uint32_t off : {CHR::OFF_MAP_JOB_POINTS, CHR::OFF_NO_REVIVAL, CHR::OFF_NO_TALLY, CHR::OFF_WORD_5192,
                         CHR::OFF_LIFT_MARK, CHR::OFF_MISSION_MARK, CHR::OFF_DEFENCE_MARK, CHR::OFF_WAIT_COUNT})
        plat::wr_u32(u, off, 0);
    plat::wr_i64(u, CHR::OFF_TURN_COUNT, 0);
    const int64_t level = sys_para ? plat::rd_i64(sys_para, SP::OFF_ADVENTURE_LEVEL) : 0;
    plat::wr_i64(u, CHR::OFF_LEAVE_LEVEL, add_clamp64(level, 1));
    // The knock-out path passes 0 as the rest code, although its mark stays stored in the unit.
    chr_rest_start(u, ko ? 0 : mark);
    plat::wr_u16(u, CHR::OFF_AGAIN_WORDS, 0);
    // Has to follow chr_rest_start, which sets the resting state for guests too.
    if (guest) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    btl_status_clear_all(u);
}

} // namespace

void chr_rest_start(uint8_t* unit, int32_t code) {
    if (!unit) return;
    plat::wr_u32(unit, CHR::OFF_STATE, CHR::STATE_RESTING);
    plat::wr_i64(unit, CHR::OFF_HP, 0);
    plat::wr_i64(unit, CHR::OFF_MP, 0);
    plat::wr_i64(unit, CHR::OFF_REST_PASSED, 0);
    // Asked last, so chr_ko_rest_turns gets the unit with its resting state and zeroed HP and MP.
    plat::wr_i64(unit, CHR::OFF_REST_NEEDED, chr_ko_rest_turns(unit, code));
}

void chr_leave_map(int32_t unit_id) {
    leave(unit_id, false);
}

void chr_leave_map_ko(int32_t unit_id) {
    leave(unit_id, true);
}
