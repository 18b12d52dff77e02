// The game's own files: every name is relative to the game folder.
#pragma once
#include <cstdint>

// A file's last-write time in local time, as the FAT date and time words give it.
struct FILE_DATE {
    uint16_t year;
    uint8_t zero[2];
    uint8_t day, month, second, minute, hour;
};

// Clears the buffer and fills it with up to size bytes of the file. Returns 1 when read, 0 when the file is
// missing (the buffer stays cleared), -1 when it exists but could not be opened or read (after the error box, which
// names the file and the cause). file_bytes, when given, receives the length of the whole file.
int file_load(const char* name, void* buffer, uint32_t size, uint64_t* file_bytes = nullptr);
// Keeps a damaged file aside as "<name>.damaged" (or ".damaged.2" ...) and tells the player in one box that names
// it; 1 when it was renamed, 0 when it stays where it is (the caller must then not write over it).
int file_set_aside(const char* name);
// Removes what saves interrupted by a crash left beside the game's files (the game folder and SAV).
void file_remove_unfinished();
// Writes the file whole, with up to 10 attempts; 1 when written. A failed write leaves the old file as it was.
int file_save(const char* name, const void* data, uint32_t size);
// The outcome of the last file_save: success flag and the system error number of the last failed attempt.
extern int file_save_success;
extern uint32_t file_save_error;

// Stores the file's last-write time for file_date_fields; a file that cannot be opened is fatal.
void file_date(const char* name);
const FILE_DATE* file_date_fields();
// 1 when a file or folder of that name exists.
int file_exists(const char* name);
// The size of QX_DUMMY.DAT (low 32 bits); 1 when it exists but cannot be opened; 0 when it does not exist.
uint32_t dummy_file_size();
// Would widen the file's access rights; this program never changes permissions, so it does nothing.
void acl_open_file(const char* name);
