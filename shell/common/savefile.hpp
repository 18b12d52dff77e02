// The save-slot files SAV\QX_nnn.SAV and the two save buffers: the main buffer (the game's save block, written
// to slots) and the work buffer (for looking into a slot without disturbing the game in play).
#pragma once
#include <cstdint>

#include "shell/common/file_routines.hpp"

constexpr uint32_t SAVEFILE_BUFFER_SIZE = 37034160;

void savefile_reset();
void savefile_init();
// The buffers are made at their first use (the main one only if no block was handed over by then).
// Makes the caller's block (SAVEFILE_BUFFER_SIZE bytes) the main buffer; it and the work buffer are cleared.
void savefile_set_buffer(void* block);
// Builds the slot's path ("SAV\QX_001.SAV") in the path buffer and returns it.
const char* savefile_path(int slot);
// Write the main buffer (whole, or its first bytes), whichever buffer is active; 1 when written.
int savefile_write(int slot);
int savefile_write_size(int slot, uint32_t size);
// Clears the active buffer and reads the slot into it: 1 read, 0 missing (the buffer stays cleared), -1 when the
// file exists but could not be read (the buffer holds nothing of it: do not take it for a game).
int savefile_read(int slot);
int savefile_exists(int slot);
// The slot file's date; the file must exist.
const FILE_DATE* savefile_date(int slot);
void savefile_use_main();
void savefile_use_work();
int savefile_is_work();
uint8_t* savefile_buffer();
// Clears the active buffer; pages that are zero already are not written, so a block not yet used stays out of
// memory.
void savefile_clear_active();
// Clears any block the same way.
void savefile_clear_block(void* block, uint32_t size);
void savefile_clear_word(uint32_t index);
void savefile_make_dir();
