// The frame clock's request word: non-zero restarts the frame-rate statistics (long file operations set 10).
#pragma once
#include <cstdint>

extern int32_t frame_resync;
