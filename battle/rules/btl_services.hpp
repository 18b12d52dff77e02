// What the shell calls of the battle rules.
#pragma once

void btl_log_used_clear();
