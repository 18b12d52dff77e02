// The save-slot files and the two save buffers (main and work) that hold the current save block.
#pragma once
#include <cstdint>

constexpr uint32_t kSaveBufferSize = 37'034'160;

// The active save buffer (kSaveBufferSize bytes), or null when the slot layer is not set up.
void* savefile_buffer();
