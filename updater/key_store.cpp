/*
 * Looks up string values in a tab-separated text file in the user's configuration folder.
 * key_store_read loads the file and passes its text to key_store_find, which scans it line by
 * line. Every failure comes back as an empty string, so a caller cannot tell a missing value from
 * an empty one.
 */
#include "updater/key_store.hpp"

#include <cstdlib>
#include <strings.h>

#include "platform/native_file.hpp"
#include "platform/text.hpp"

namespace {

constexpr size_t kLineMax = 8192;
constexpr size_t kDataMax = 4096;
constexpr size_t kFolderCap = 1024;
constexpr size_t kFileMax = 16u << 20; // far more than a few values need

// A backslash before any character other than t, n or r yields that character, so a doubled one
// gives a single backslash; a lone one at the end is kept.
std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
            continue;
        }
        char c = s[++i];
        out.push_back(c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c);
    }
    return out;
}

// The sizes are compared first because views need not end in a null, and strncasecmp must stay
// within both.
bool same_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string key_store_file() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored and the home folder used instead.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qx/keystore";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/qx/keystore";
}

std::string key_store_find(std::string_view text, std::string_view key, std::string_view name, size_t cap) {
    std::string want_key = plat::cp932_to_utf8(key), want_name = plat::cp932_to_utf8(name);
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.size() > kLineMax) continue;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        std::string_view rest = line;
        std::string_view field[4];
        int n = 0;
        // Only the first three tabs split the line; later ones stay in the data.
        for (; n < 3; n++) {
            size_t tab = rest.find('\t');
            if (tab == std::string_view::npos) break;
            field[n] = rest.substr(0, tab);
            rest.remove_prefix(tab + 1);
        }
        if (n < 3) continue;
        field[3] = rest;
        if (!same_folded(field[0], want_key) || !same_folded(field[1], want_name)) continue;
        // A match of another type does not end the search.
        if (field[2] != "sz") continue;
        // The first line of a key and value holds it.
        std::string data = plat::utf8_to_cp932(unescape(field[3]));
        // The length is measured after unescaping and conversion, and leaves room for a
        // terminator: a cap of 1024 admits 1023 bytes.
        if (data.size() > kDataMax || data.size() >= cap) return {};
        return data;
    }
    return {};
}

std::string key_store_read(std::string_view key, std::string_view name, size_t cap) {
    // Only a regular file is read, so that a pipe in its place cannot hold the updater up.
    std::string text;
    if (!plat::read_regular_file(key_store_file(), kFileMax, &text)) return {};
    return key_store_find(text, key, name, cap);
}

std::string update_reg_read(std::string_view key) {
    return key_store_read(key, "GAMEPATH", kFolderCap);
}
