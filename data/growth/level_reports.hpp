// The reports of a unit's level-ups and job level-ups: they pay and learn, then speak in the unit's balloon as the
// level-up and job-info settings ask (full report, sound only, or silent).
#pragma once
#include <cstdint>

// Pays the pending level-ups, learns the skills since the last report and reports the raised stats and the
// learned skills.
void chr_level_up_report(uint8_t* unit);
// Raises the current job's level and reports it with the skills it teaches.
void job_level_up_report(int32_t unit_id);
