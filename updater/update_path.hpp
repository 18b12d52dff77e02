// Paths of the update: names from the list are Windows-style CP932 ("DATA\BGM.DAT"); on disk they are UTF-8 and
// matched without regard to case. Nothing named by the list may lead outside the source or the install folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The components (UTF-8) of a relative name from the list, '\' and '/' both separating, empty and "." components
// dropped. False when the name is absolute, starts with a drive ("C:"), has a ".." component, or is empty.
bool update_split_relative(std::string_view cp932, std::vector<std::string>* parts);

// The source folder on disk: current folder (UTF-8) and PATH, matched without regard to case. False when PATH is
// not a safe relative name.
bool update_source_root(const std::string& cwd, std::string_view path_cp932, std::string* out);

// The source file of an entry on disk: current folder (UTF-8), PATH, entry, each component matched without regard
// to case. False when PATH or the entry is not a safe relative name.
bool update_source_path(const std::string& cwd, std::string_view path_cp932, std::string_view entry_cp932,
                        std::string* out);

// The folder as typed cleaned up: line ends removed, runs of separators made one, no trailing separator, and a last
// component dropped when it names an existing file (a path to the game's program gives its folder). Separators come
// out as '/'; double-byte characters are kept whole.
std::string update_normalize_path(std::string_view cp932);

// True when `path` (absolute, resolved) is `root` or lies below it.
bool update_path_inside(const std::string& path, const std::string& root);

// The current folder on disk (UTF-8).
std::string update_cwd();
