// The system file record in memory.
#pragma once
#include <cstdint>

#include "shell/sys_save_layout.hpp"

extern uint8_t sys_save[SYS_SAVE_SIZE];
