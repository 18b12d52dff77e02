// Stand-in for the run tables of the generated floors and the game record's random table: each call is
// recorded; the table answers what the test script says.
#include "data/run_tables.hpp"
#include "pending/call_record.hpp"

void run_tables_build() {
    stand_in_record("run_tables_build");
}

int32_t game_rand_next() {
    stand_in_record("game_rand_next");
    StandInScript& s = stand_in_script();
    if (s.game_rand.empty()) return 0;
    return s.game_rand[s.game_rand_next++ % s.game_rand.size()];
}
