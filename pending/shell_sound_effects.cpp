// Stand-in for the sound effects until they are built: silent.
#include "shell/sound_effects.hpp"

void se_play(int) {}
void se_play_kaifuku() {}
