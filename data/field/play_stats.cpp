/*
 * Keeps the defeat, trample, shop, reaction and turn statistics in the world record and, for some
 * of them, in the unit's own record. The two turn functions work as a pair through the encounter
 * hold and the advanced flag: an advance compares the hold with its best value, zeroes it and sets
 * the flag, while a turn pass outside missions raises the hold and clears the flag. Nothing is
 * recorded while no world record is bound.
 */
#include "data/play_stats.hpp"

#include <algorithm>
#include <initializer_list>

#include "castle/castle_services.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr uint32_t kKindCastleWalker = 661;
constexpr uint32_t kReactionsMostCap = 99999;

// Saturated counts of the world record and of a unit.
void count(uint8_t* rec, std::initializer_list<uint32_t> offs) {
    for (uint32_t off : offs) plat::wr_i64(rec, off, add_cap64(plat::rd_i64(rec, off), 1));
}
// The progress counters, which run without a cap.
void tally(std::initializer_list<uint32_t> offs) {
    // Unsigned 32-bit arithmetic, so a counter at 4294967295 goes on to 0.
    for (uint32_t off : offs) plat::wr_u32(sys_para, off, plat::rd_u32(sys_para, off) + 1);
}

} // namespace

void stat_trample_unit(uint8_t* unit) {
    if (!sys_para) return;
    count(sys_para, {SP::OFF_STAT_KO_OVERRUN, SP::OFF_STAT_KO_ALL, SP::OFF_STAT_CASTLE_TRAMPLES});
    if (unit) count(unit, {CHR::OFF_KO_COUNT_A, CHR::OFF_KO_COUNT_TRAMPLED});
}

void stat_trample(uint8_t* unit) {
    // A null unit still counts as a trample; only a unit known to be of the excepted kind is left
    // out.
    if (!sys_para || (unit && plat::rd_u32(unit, CHR::OFF_KIND) == kKindCastleWalker)) return;
    count(sys_para, {SP::OFF_STAT_CASTLE_TRAMPLES, SP::OFF_STAT_KO_TRAMPLED});
    tally({SP::OFF_COUNT_TRAMPLES});
}

uint32_t stat_shop_total_add() {
    if (!sys_para) return 0;
    const int64_t total = add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_SHOP_TOTAL), shop_purchase_total);
    plat::wr_i64(sys_para, SP::OFF_STAT_SHOP_TOTAL, total);
    // The record keeps the full 64-bit total; the caller gets its low 32 bits.
    return static_cast<uint32_t>(total);
}

void stat_stage_defeat(uint8_t* unit) {
    if (!sys_para) return;
    count(sys_para, {SP::OFF_STAT_KO_ALL, SP::OFF_STAT_KO_STAGE});
    if (unit) count(unit, {CHR::OFF_KO_COUNT_STAGE_B, CHR::OFF_KO_COUNT_STAGE});
}

void stat_turn_defeat(uint8_t* unit) {
    if (!sys_para) return;
    count(sys_para, {SP::OFF_STAT_KO_ALL, SP::OFF_STAT_KO_TURN});
    if (unit) count(unit, {CHR::OFF_KO_COUNT_A, CHR::OFF_KO_COUNT_TURN});
}

void stat_reaction_count(uint8_t* unit) {
    if (!sys_para || !unit) return;
    const int64_t now = add_clamp64(plat::rd_i64(unit, CHR::OFF_TURN_REACTIONS), 1);
    plat::wr_i64(unit, CHR::OFF_TURN_REACTIONS, now);
    const int64_t best = std::max(plat::rd_i64(unit, CHR::OFF_REACTIONS_BEST), now);
    plat::wr_i64(unit, CHR::OFF_REACTIONS_BEST, best);
    // Strictly greater, so a tie leaves the earlier holder's unit id in place.
    if (best > plat::rd_i64(sys_para, SP::OFF_REACTION_RECORD)) {
        plat::wr_i64(sys_para, SP::OFF_REACTION_RECORD, best);
        plat::wr_i32(sys_para, SP::OFF_REACTION_RECORD_UNIT, plat::rd_i32(unit, CHR::OFF_UNIT_ID));
    }
    // The turn's count is compared uncapped but stored capped: 100000 reactions are kept as 99999.
    if (now > static_cast<int64_t>(plat::rd_u32(sys_para, SP::OFF_REACTIONS_MOST)))
        plat::wr_u32(sys_para, SP::OFF_REACTIONS_MOST,
                     static_cast<uint32_t>(std::min<int64_t>(now, kReactionsMostCap)));
}

void stat_turn_end_streaks() {
    if (!sys_para) return;
    const int64_t held = plat::rd_i64(sys_para, SP::OFF_ENCOUNTER_HOLD);
    // The hold must be read before it is zeroed below. One turn pass since the last advance leaves
    // it at 1 and the streak grows; two passes make it 2, and the streak stays as it was.
    if (held < 2) count(sys_para, {SP::OFF_ADVANCE_STREAK});
    const int64_t streak = plat::rd_i64(sys_para, SP::OFF_ADVANCE_STREAK);
    plat::wr_i64(sys_para, SP::OFF_STAT_ADVANCE_STREAK_BEST,
                 std::max(plat::rd_i64(sys_para, SP::OFF_STAT_ADVANCE_STREAK_BEST), streak));
    plat::wr_i64(sys_para, SP::OFF_STAT_HELD_TURNS_BEST,
                 std::max(plat::rd_i64(sys_para, SP::OFF_STAT_HELD_TURNS_BEST), held));
    tally({SP::OFF_COUNT_ADVANCES, SP::OFF_COUNT_ADVANCES_B});
    plat::wr_u32(sys_para, SP::OFF_ADVANCED_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_ENCOUNTER_HOLD, 0);
}

void stat_turn_pass() {
    if (!sys_para) return;
    count(sys_para, {SP::OFF_TURN_COUNT, SP::OFF_TURN_COUNTER});
    if (plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0) return;
    // No advance since the previous pass breaks the run, so its counter restarts at 0. This has to
    // look at the flag before the end of the function clears it for the next turn.
    if (plat::rd_u32(sys_para, SP::OFF_ADVANCED_FLAG) == 0) plat::wr_u32(sys_para, SP::OFF_COUNT_ADVANCES, 0);
    tally({SP::OFF_COUNT_TURNS, SP::OFF_COUNT_TURNS_B});
    count(sys_para, {SP::OFF_ENCOUNTER_HOLD});
    plat::wr_u32(sys_para, SP::OFF_ADVANCED_FLAG, 0);
}
