// Stand-in for the run tables of the generated floors: the rebuild is recorded.
#include "data/run_tables.hpp"
#include "pending/call_record.hpp"

void run_tables_build() {
    stand_in_record("run_tables_build");
}
