// Job progress, checked while the player phase rests: a job level earned is reported (the phase waits for the
// balloon), a unit whose training has paid its points leaves the training, and the party's members whose points
// reached today's cap raise the warning flag.
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/jobs.hpp"
#include "data/growth/level_reports.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"

namespace {

uint32_t u32(const uint8_t* u, uint32_t off) {
    return plat::rd_u32(u, off);
}

void cap_test(const uint8_t* u) {
    if (sys_para && plat::rd_i32(u, CHR::OFF_JOB_POINTS) >= diff_job_point_cap())
        plat::wr_u32(sys_para, SP::OFF_JOB_CAP_WARNING, 1);
}

bool report(const uint8_t* u) {
    if (!job_can_level_up_cur(u)) return false;
    job_level_up_report(plat::rd_i32(u, CHR::OFF_UNIT_ID));
    hit_suspend_all();
    btl_player_state = kPlayerNoticeWait;
    return true;
}

// The current job's entry has no level yet: the job was only being tried.
bool job_untried(uint8_t* u) {
    const int32_t job = plat::rd_i32(u, CHR::OFF_JOB);
    const uint8_t* e = job != 0 ? job_entry_find(u, job) : nullptr;
    return e && e[JOB_ENTRY::OFF_LEVEL] == 0;
}
bool points_paid(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_JOB_NEEDED) <= 0;
}

// One unit at home: true when its report is shown.
bool home_unit(uint8_t* u) {
    cap_test(u);
    if (u32(u, CHR::OFF_STATE) != CHR::STATE_TRAINING) {
        if (report(u)) return true;
        if (plat::rd_i32(u, CHR::OFF_JOB) != 0 && points_paid(u) && job_untried(u)) {
            plat::wr_u32(u, CHR::OFF_JOB_NEEDED, 0);
            plat::wr_u32(u, CHR::OFF_JOB, 0);
            plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
        }
        return false;
    }
    if (!points_paid(u)) return false;
    const bool shown = report(u);
    plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_READY);
    if (job_untried(u)) plat::wr_u32(u, CHR::OFF_JOB, 0);
    return shown;
}

} // namespace

int32_t btl_job_progress() {
    if (!sys_para) return 0;
    int32_t ids[SP::DEPLOY_MAX];
    const uint32_t n = unit_list_copy(deploy_list, ids);
    for (uint32_t i = 0; i < n; i++) {
        const uint8_t* u = chr_get(ids[i]);
        if (!u) continue;
        cap_test(u);
        if (report(u)) return 1;
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
        uint8_t* u = chr_get_by_slot(slot);
        if (!u || u32(u, CHR::OFF_IN_USE) == 0 || u32(u, CHR::OFF_ROLE) != CHR::ROLE_PLAYER) continue;
        if (home_unit(u)) return 1;
    }
    return 0;
}
