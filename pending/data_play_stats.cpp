// Stand-in for the play statistics: a passing turn is recorded.
#include "data/play_stats.hpp"
#include "pending/call_record.hpp"

void stat_turn_pass() {
    stand_in_record("stat_turn_pass");
}
