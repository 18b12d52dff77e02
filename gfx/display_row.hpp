// What the draw pools read of the chosen display row, and the power-of-two side of a copy of the back buffer.
#pragma once
#include <cstdint>

#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"

// A u32 of the system file's display block (OFF_SYS_SAVE_DISP_*).
inline int32_t disp_row_value(uint32_t offset) {
    return static_cast<int32_t>(plat::rd_u32(sys_save, offset));
}

// The texture side of a screen copy for a back-buffer side n.
inline int32_t capture_side(int32_t n) {
    return n <= 1024 ? 1024 : n <= 2048 ? 2048 : 4096;
}
