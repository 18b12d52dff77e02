// The game's per-user key store, read the updater's own way (the game writes it; the format is fixed in
// platform/keystore.md). Reading never creates the file or its folder.
#pragma once
#include <string>
#include <string_view>

// The file: $XDG_CONFIG_HOME/qx/keystore, or ~/.config/qx/keystore.
std::string key_store_file();

// The string value `name` under `key` (both CP932, compared without regard to ASCII case), as CP932; empty when the
// file (a regular file only), the key or the value is missing, or the value is longer than `cap` - 1 bytes.
std::string key_store_read(std::string_view key, std::string_view name, size_t cap);
// The same over the text of a store file.
std::string key_store_find(std::string_view text, std::string_view key, std::string_view name, size_t cap);

// The install folder recorded under the key (GAMEPATH), at most 1,023 bytes; empty when there is none.
std::string update_reg_read(std::string_view key);
