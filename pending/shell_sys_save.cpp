// Stand-in for the system file until it is built: the record is read and written whole, without defaults.
#include "shell/file_routines.hpp"
#include "shell/sys_save.hpp"

uint8_t sys_save[SYS_SAVE_SIZE];

int sys_save_load() { return file_load("QX_SYS.SAV", sys_save, SYS_SAVE_SIZE) >= 0 ? 1 : 0; }
int sys_save_write() { return file_save("QX_SYS.SAV", sys_save, SYS_SAVE_SIZE); }
