// The per-user key store that stands in for the registry values the program keeps (format: keystore.md).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

constexpr size_t kKeystoreDataLimit = 4096; // bytes of one value's data in CP932

// The store's file (UTF-8), or empty when neither XDG_CONFIG_HOME nor HOME gives a place.
std::string keystore_path();

// Sets a string value; key path, name and data are CP932. False when the data is too long or the file cannot be
// written (the old file then stays as it was).
bool keystore_set_string(std::string_view key_path, std::string_view name, std::string_view data);

struct KeyValue {
    std::string name, type, data; // CP932
};
// The index-th value of the key, in the order of the file's lines. False past the last one.
bool keystore_enum_value(std::string_view key_path, uint32_t index, KeyValue* out);
// The same over the text of a store file.
bool keystore_enum_in(std::string_view file_text, std::string_view key_path, uint32_t index, KeyValue* out);

} // namespace plat
