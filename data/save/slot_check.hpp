// The check a slot file passes before it is read into a save buffer: its header must describe this block, and the
// file must be exactly as long as the header says.
#pragma once
#include <cstdint>

// Null when the header (the file's first 80 bytes, zero where the file is shorter) and the file's length fit;
// otherwise what is wrong, for the log.
const char* slot_file_fault(const uint8_t* head, uint64_t length);
