/*
 * Keeps one unit hold in the world record and can undo what the held unit did since its snapshot.
 * Cell, HP, MP and map job points come from the unit's own saved fields, so chr_snapshot has to
 * run before a hold begins. A new hold overwrites the previous one. The restore writes the saved
 * values back, settles courage by the hold's mode and then clears the hold.
 */
#include "data/field/unit_hold.hpp"

#include <algorithm>

#include "battle/rules/btl_scene_calls.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"

namespace {

constexpr uint32_t kHoldActive = SP::OFF_UNIT_HOLD, kHoldUnit = SP::OFF_UNIT_HOLD + 4;
// deploy_lift_all reads the cell words at offsets 8 and 12 directly, so this layout must stay in
// step with it.
constexpr uint32_t kHoldX = SP::OFF_UNIT_HOLD + 8, kHoldY = SP::OFF_UNIT_HOLD + 12;
constexpr uint32_t kModeNone = 0, kModePlain = 1, kModeValue = 2;

void begin(int32_t unit_id, uint32_t mode, uint32_t value) {
    const uint8_t* u = chr_get_by_id(unit_id);
    // A missing unit or a stage unit starts nothing and leaves an earlier hold as it was.
    if (!sys_para || !u || plat::rd_u32(u, CHR::OFF_ROLE) == CHR::ROLE_STAGE) return;
    plat::wr_u32(sys_para, kHoldActive, 1);
    plat::wr_i32(sys_para, kHoldUnit, unit_id);
    // Takes the cell of the snapshot, not the current one, since the unit may have moved in
    // between.
    plat::wr_u32(sys_para, kHoldX, plat::rd_u32(u, CHR::OFF_SAVED_X));
    plat::wr_u32(sys_para, kHoldY, plat::rd_u32(u, CHR::OFF_SAVED_Y));
    plat::wr_u32(sys_para, SP::OFF_HOLD_COURAGE_POINTS, plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS));
    plat::wr_u32(sys_para, SP::OFF_HOLD_COURAGE_PROGRESS, plat::rd_u32(sys_para, SP::OFF_COURAGE_PROGRESS));
    plat::wr_u32(sys_para, SP::OFF_HOLD_MODE, mode);
    plat::wr_u32(sys_para, SP::OFF_HOLD_VALUE, value);
}

} // namespace

void chr_snapshot(int32_t unit_id) {
    uint8_t* u = chr_get_by_id(unit_id);
    if (!u) return;
    plat::wr_u32(u, CHR::OFF_SAVED_X, plat::rd_u32(u, CHR::OFF_CELL_X));
    plat::wr_u32(u, CHR::OFF_SAVED_Y, plat::rd_u32(u, CHR::OFF_CELL_Y));
    plat::wr_i64(u, CHR::OFF_SAVED_HP_MP, plat::rd_i64(u, CHR::OFF_HP));
    plat::wr_i64(u, CHR::OFF_SAVED_HP_MP + 8, plat::rd_i64(u, CHR::OFF_MP));
    plat::wr_u32(u, CHR::OFF_MAP_JOB_SAVED, plat::rd_u32(u, CHR::OFF_MAP_JOB_POINTS));
}

void chr_hold_begin() {
    begin(btl_sel_unit, kModePlain, 0);
}

void chr_hold_begin2(uint32_t value) {
    begin(btl_sel_unit2, kModeValue, value);
}

void chr_hold_restore() {
    if (!chr_hold_active()) return;
    const uint32_t mode = plat::rd_u32(sys_para, SP::OFF_HOLD_MODE);
    // If the unit is not found, the mode's courage step and the clearing below still run.
    if (uint8_t* u = chr_get_by_id(plat::rd_i32(sys_para, kHoldUnit))) {
        plat::wr_u32(u, CHR::OFF_CELL_X, plat::rd_u32(sys_para, kHoldX));
        plat::wr_u32(u, CHR::OFF_CELL_Y, plat::rd_u32(sys_para, kHoldY));
        // A value hold leaves the unit in the state it has now.
        if (mode != kModeValue) plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_STANDING);
        plat::wr_i64(u, CHR::OFF_HP, plat::rd_i64(u, CHR::OFF_SAVED_HP_MP));
        plat::wr_i64(u, CHR::OFF_MP, plat::rd_i64(u, CHR::OFF_SAVED_HP_MP + 8));
        u[CHR::OFF_MOVED] = 0;
        plat::wr_u32(u, CHR::OFF_MAP_JOB_POINTS, plat::rd_u32(u, CHR::OFF_MAP_JOB_SAVED));
    }
    if (mode == kModeNone) {
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, plat::rd_u32(sys_para, SP::OFF_HOLD_COURAGE_POINTS));
        plat::wr_u32(sys_para, SP::OFF_COURAGE_PROGRESS, plat::rd_u32(sys_para, SP::OFF_HOLD_COURAGE_PROGRESS));
    } else if (mode == kModeValue) {
        const int64_t max = yuki_max_refresh();
        // Summed in 64 bits so that two large 32-bit numbers cannot wrap. With 90 points, a value
        // of 20 and a maximum of 100, the result is 100.
        const int64_t sum = static_cast<int64_t>(plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS)) +
                            plat::rd_u32(sys_para, SP::OFF_HOLD_VALUE);
        plat::wr_u32(sys_para, SP::OFF_COURAGE_POINTS, static_cast<uint32_t>(std::max<int64_t>(0, std::min(sum, max))));
    }
    plat::wr_u32(sys_para, SP::OFF_HOLD_MODE, kModeNone);
    chr_hold_clear();
}

void chr_hold_clear() {
    if (!sys_para) return;
    // Ends the hold without touching the unit; mode, value and the kept courage stay in the
    // record.
    for (uint32_t off : {kHoldActive, kHoldUnit, kHoldX, kHoldY}) plat::wr_u32(sys_para, off, 0);
}

bool chr_hold_active() {
    return sys_para && plat::rd_u32(sys_para, kHoldActive) != 0;
}

void chr_hold_cancel(int32_t unit_id) {
    if (chr_hold_active() && plat::rd_i32(sys_para, kHoldUnit) == unit_id) chr_hold_clear();
}
