// The game folder, a file of it (the folder, a backslash and the name), and the key-store value that remembers it.
#pragma once
#include <string>
#include <string_view>

#include "platform/fs.hpp"

// The game folder (CP932), without a trailing backslash.
extern char game_dir[plat::kPathLimit];
// The program file's folder, or empty when the folder came from the key store.
extern char module_dir[plat::kPathLimit];

std::string game_path(std::string_view name);

// The key-store value GAMEPATH under the key path. Reading leaves the output empty when the value is missing.
void reg_gamepath_write(const char* key_path, const char* folder);
void reg_gamepath_read(const char* key_path, char* out); // out holds plat::kPathLimit bytes
extern const char kGamePathKey[];
