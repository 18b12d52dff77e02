// The system file record in memory.
#pragma once
#include <cstdint>

#include "shell/sys_save_layout.hpp"

extern uint8_t sys_save[SYS_SAVE_SIZE];

// Loads the system file, or makes it from the defaults when it is missing. 1 when the record holds the file; 0
// when the file exists but could not be read (the box has been shown and the start must end).
int sys_save_load();
// Writes the record whole; 1 when written (file_save_success and file_save_error tell the outcome).
int sys_save_write();
