// The engine's file system: a file is found by name among loose files and "PACK" files (16 search slots and a
// root), optionally "LZSS"-compressed; whole loads for the engine's loaders and streams for the sound objects.
#pragma once
#include <cstdint>

#include "platform/fs.hpp"

constexpr int kPackSlotCount = 16;
constexpr uint32_t kPackEntrySize = 80;
constexpr uint32_t kPackHeaderSize = 8;

// One entry of a pack's table (80 bytes on disk).
struct PACK_ENTRY {
    char path[64]; // not read by the lookup
    uint32_t crc;  // CRC-32 of the path, upper-cased, with backslashes
    uint32_t unused;
    uint32_t offset;
    uint32_t size;
};

// An open stream (FileOpen).
struct ENGINE_FILE {
    plat::File handle;
    int packed;      // 0 loose, 1 in a pack
    uint32_t offset; // of the data in the file
    uint32_t size;
    plat::FileTimes times;
    char path[260];
};

uint32_t Crc32(const void* data, uint32_t length);

void FileSetRoot(const char* root);
bool PackOpen(const char* name);
void PackCloseAll();
bool PackFind(const PACK_ENTRY* table, uint32_t count, const char* path, uint32_t* offset, uint32_t* size);

// A new zero-filled engine block (EngineFree) with the file's bytes, decoded when they are "LZSS" data.
bool FileLoad(const char* name, uint8_t** data, uint32_t* size);
// The steps of FileLoad: a loose file of the game folder read whole, or the entry of the slot's pack (the path
// upper-cased with backslashes), each into a new engine block; false when not there.
bool FileLoadLoose(const char* path, uint8_t** data, uint32_t* size);
bool FileLoadPacked(int slot, const char* path, uint8_t** data, uint32_t* size);
// Replaces an "LZSS" block by a new block of its decoded bytes; other data is left as it is. When decoding fails
// both blocks are freed, the size becomes 0 and the engine log says so.
bool LzssUnpackFile(uint8_t** data, uint32_t* size);
bool FileResolvePath(char* out, const char* name); // out holds 260 bytes
ENGINE_FILE* FileOpen(const char* name);
uint32_t FileRead(ENGINE_FILE* file, uint32_t count, void* buffer);
void FileClose(ENGINE_FILE* file);

// "LZSS", the decoded size, the stream. Size is false when the data is not of this form.
bool LzssDecodedSize(const uint8_t* in, uint32_t in_size, uint32_t* decoded);
// Decodes into out (the decoded size); false when the data is not of this form or the stream ends early.
bool LzssDecode(const uint8_t* in, uint32_t in_size, uint8_t* out);
// The stream alone (no header): total bytes into out; false when the input ends first.
bool LzssDecodeStream(const uint8_t* in, uint32_t in_size, uint8_t* out, uint32_t total);

// Byte copies that keep double-byte characters whole: '/' becomes '\', and the second also upper-cases a-z.
void CopyPathSlash(char* dst, const char* src);
void CopyPathUpper(char* dst, const char* src);
