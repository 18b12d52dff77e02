/*
 * Keeps the latest local time ever seen, in both the system save and the game in play, and uses it
 * to notice a clock that was set back. clock_stamp_now takes the stamp that clock_stamp_checked
 * later weighs against that time.
 */
#include "data/clock.hpp"

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "platform/bytes.hpp"
#include "platform/clock.hpp"
#include "shell/common/sys_save.hpp"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kSetBackMinutes = 60;

uint64_t stamp = 0;

uint64_t local_now() {
    return plat::filetime_to_local(plat::clock_filetime_now());
}

} // namespace

void clock_latest_update() {
    const uint64_t now = local_now();
    bool changed = false;
    uint64_t latest = plat::rd_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME);
    if (now > latest) {
        latest = now;
        plat::wr_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME, latest);
        changed = true;
    }
    if (sys_para) {
        uint64_t saved = plat::rd_u64(sys_para, SP::OFF_LATEST_TIME);
        if (now > saved) saved = now;
        // The game's copy becomes the largest of the three times; only the system file is written
        // here, not the slot.
        if (latest > saved) saved = latest;
        plat::wr_u64(sys_para, SP::OFF_LATEST_TIME, saved);
        if (saved > latest) {
            // A game played on a clock ahead of this one brings its time along.
            plat::wr_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME, saved);
            save_system_write();
            return;
        }
    }
    if (changed) save_system_write();
}

void clock_stamp_now() {
    stamp = local_now();
}

uint64_t clock_stamp_get() {
    return stamp;
}

uint64_t clock_stamp_checked() {
    const uint64_t latest = plat::rd_u64(sys_save, OFF_SYS_SAVE_LATEST_TIME);
    // Returning here also keeps the unsigned subtraction below from wrapping. A stamp 59 minutes
    // behind is kept; one 60 minutes behind is replaced by the latest time.
    if (latest == 0 || latest <= stamp) return stamp;
    return (latest - stamp) / kTicksPerSecond / 60 < kSetBackMinutes ? stamp : latest;
}
