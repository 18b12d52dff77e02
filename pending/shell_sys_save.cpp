// Stand-in for the system file record, until the system file is built.
#include "shell/sys_save.hpp"

uint8_t sys_save[SYS_SAVE_SIZE];
