// What the shell calls of the scene "main".
#pragma once
#include <cstdint>

void main_init();
void main_reset();
void main_term();
void main_update();
void main_field_tick();

// The scene's input lock, and two state words of the party screens cleared at every game entry.
extern int32_t main_input_lock;
extern int32_t party_state_words[2];
