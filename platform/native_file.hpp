// Files named by their path on disk (UTF-8): whole-file replacement through one fixed temporary name per target,
// the removal of what an interrupted replacement left behind, and reading a regular file without ever blocking.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// The suffix of the game's own replacements (File::create_replace, the key store).
constexpr std::string_view kReplaceSuffix = ".qxpart";

// The one temporary file of a replacement of `target`: ".<name><suffix>" in the target's folder. A later
// replacement of the same target reuses it, so an interrupted one leaves at most this file.
std::string replace_temp_path(const std::string& target, std::string_view suffix);
// Opens the temporary file empty for writing with the given mode, taking the place of whatever an earlier run left
// there (a file, a link, a pipe). The descriptor, or -1 with errno set.
int replace_open(const std::string& temp, unsigned mode);
// Flushes and closes the descriptor, renames the temporary file over the target and flushes the folder, so that a
// replacement reported as done survives a power cut. False (the temporary file removed, errno kept) on failure.
bool replace_commit(int fd, const std::string& temp, const std::string& target);
// Removes the temporary files of interrupted replacements (".<name><suffix>") in one folder; the number removed.
int replace_leftovers_remove(const std::string& dir, std::string_view suffix);
// Writes a folder's entries to disk.
bool sync_folder(const std::string& dir);

// Reads a regular file whole, at most `limit` bytes. False without waiting when the path is a pipe, a device or a
// folder, or when the file cannot be read.
bool read_regular_file(const std::string& path, size_t limit, std::string* out);
// Opens a regular file for reading without waiting (a pipe, a device or a folder is refused): the descriptor, or -1.
int open_regular_file(const std::string& path);
// Reads an open file whole from its start, at most `limit` bytes.
bool read_open_file(int fd, size_t limit, std::string* out);

} // namespace plat
