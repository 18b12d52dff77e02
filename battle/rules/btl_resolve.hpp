// Resolution of one strike of a skill on one target into the action log: who is really hit, which effect class
// applies, and the least, greatest and critical amounts with every chance the commit rolls later. Nothing here
// changes HP or MP.
#pragma once

#include "battle/rules/btl_log.hpp"

// Appends one result to the entry and fills it.
void btl_resolve_target(BTL_LOG* log, BTL_LOG_ENTRY* entry);
