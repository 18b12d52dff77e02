// The off-screen windows, as far as the shell touches them.
#pragma once
#include <cstdint>

// While set, the windows draw themselves directly; cleared when the gallery or a game starts.
extern uint8_t win_suspended;
