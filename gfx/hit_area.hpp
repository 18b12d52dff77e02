// Hit areas, as far as the shell touches them.
#pragma once
#include <cstdint>

// Set while a modal dialog has every hit-area group switched off.
extern uint8_t hit_suspended;
// Clears the enabled word of every group in use.
void hit_disable_all();
