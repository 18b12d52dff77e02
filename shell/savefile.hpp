// The save-slot buffers and the seen-picture list.
#pragma once

void savefile_reset();
void savefile_init();
void savefile_set_buffer(void* block);
void savefile_use_main();
void fileok_init();
