// The system file QX_SYS.SAV and its record in memory: settings, key configuration, gallery and seen flags.
#pragma once
#include <cstdint>

#include "shell/common/sys_save_layout.hpp"

extern uint8_t sys_save[SYS_SAVE_SIZE];

// Loads the system file, or makes it from the defaults (or from QX_SYS_T.SAV) when it is missing. 1 when the
// record holds the file; 0 when the file exists but could not be read: the box has been shown, the file is left
// as it is, the start must end, and sys_save_write refuses to write for the rest of the run.
int sys_save_load();
// Writes the record whole; 1 when written (file_save_success and file_save_error tell the outcome).
int sys_save_write();
// Only while init_flag is 0: clears the record, writes the defaults and the file.
void sys_save_default();

// 1 in the small-window display kinds (3 and above) while low-resolution quality is off.
int small_window_mode();
