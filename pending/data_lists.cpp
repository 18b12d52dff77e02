// Stand-ins for deployment, the unit hold and the run tables: each records its call.
#include <string>

#include "data/deploy.hpp"
#include "data/run_tables.hpp"
#include "pending/call_record.hpp"

void chr_hold_clear() {
    stand_in_record("chr_hold_clear");
}
void chr_leave_map(int32_t unit_id) {
    stand_in_record(("chr_leave_map " + std::to_string(unit_id)).c_str());
}
void run_tables_build() {
    stand_in_record("run_tables_build");
}
