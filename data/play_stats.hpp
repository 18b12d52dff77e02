// Play statistics kept in the world record.
#pragma once

// One turn has passed: the turn counts and the turns since the last advance.
void stat_turn_pass();
