// The map editor's entry points (nothing in the game enters them).
#pragma once

void mapedit_init();
void mapedit_loop();
