// Files and folders as the game names them: Windows-style paths in CP932 ("SAV\QX_001.SAV"), relative to the
// current folder or absolute, matched without regard to ASCII case in every component, with the Windows error
// numbers and the rule that a folder exists but cannot be opened as a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.hpp"

namespace plat {

constexpr size_t kPathLimit = 4096;

// Windows error numbers used by the game's messages.
enum : uint32_t {
    kErrNone = 0,
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrTooManyOpenFiles = 4,
    kErrAccessDenied = 5,
    kErrNotEnoughMemory = 8,
    kErrWriteFault = 29,
    kErrReadFault = 30,
    kErrSharingViolation = 32,
    kErrNotSupported = 50,
    kErrFileExists = 80,
    kErrInvalidParameter = 87,
    kErrDiskFull = 112,
    kErrInvalidName = 123,
    kErrDirNotEmpty = 145,
    kErrAlreadyExists = 183,
    kErrFilenameTooLong = 206,
};

uint32_t last_error();
void set_last_error(uint32_t code);
uint32_t error_from_errno(int err);
// The fixed text (CP932) of an error number, or null for a number without one.
const char* error_text(uint32_t code);

// The path on disk (UTF-8) of a game path: backslashes become slashes, and each component that exists under
// another case is taken as it is on disk. Components that do not exist are kept as given.
std::string native_path(std::string_view game_path);

// The entry of the folder `dir` (on disk, UTF-8; empty for the current folder) whose name equals `name` without
// regard to ASCII case, the exact name first; empty when there is none.
std::string find_folded(const std::string& dir, const std::string& name);

bool path_exists(std::string_view game_path); // a file or a folder
bool path_is_dir(std::string_view game_path);
bool make_dir(std::string_view game_path);
bool remove_file(std::string_view game_path);
// Renames a file; never replaces one that already has the new name.
bool rename_file(std::string_view from, std::string_view to);
// Size of a file; false (and the error number) when it cannot be examined.
bool file_size(std::string_view game_path, uint64_t* size);

// Removes what replacements interrupted by a crash left in a folder (see File::create_replace); the number removed.
int remove_unfinished_replacements(std::string_view game_folder);

std::string current_dir(); // CP932, without a trailing separator
bool set_current_dir(std::string_view game_path);
std::string module_path(); // the running program's file, CP932

struct FileTimes {
    FileTime creation = 0, last_access = 0, last_write = 0;
};

class File {
public:
    File() = default;
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool open_read(std::string_view game_path);
    // Writes go to the target's one temporary file beside it (".<name>.qxpart", reused by the next replacement);
    // commit() flushes it to disk, puts it in place of the target and flushes the folder, so that a write that fails
    // half-way leaves the old file whole. close() without commit() drops it.
    bool create_replace(std::string_view game_path);
    // Opens for writing at the end, creating the file when it is missing.
    bool open_append(std::string_view game_path);
    // Creates the file empty (or empties it) and opens it for writing.
    bool create_always(std::string_view game_path);

    bool is_open() const { return fd_ >= 0; }
    int64_t read(void* buf, size_t n); // bytes read, -1 on error
    bool write(const void* buf, size_t n);
    bool seek(uint64_t pos);
    uint64_t tell() const;
    uint64_t size() const;
    bool flush();
    bool times(FileTimes* out) const;
    bool set_times(const FileTimes& t); // the creation time cannot be set here and is ignored
    bool commit();
    void close();
    const std::string& native() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;   // the file as opened (the temporary one while replacing)
    std::string target_; // the file a commit replaces
};

} // namespace plat
