#include "updater/key_store.hpp"

#include <cstdlib>
#include <fstream>
#include <strings.h>

#include "platform/text.hpp"

namespace {

constexpr size_t kLineMax = 8192;
constexpr size_t kDataMax = 4096;
constexpr size_t kFolderCap = 1024;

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

bool same_folded(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::string key_store_file() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qx/keystore";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/qx/keystore";
}

std::string key_store_read(std::string_view key, std::string_view name, size_t cap) {
    std::ifstream f(key_store_file(), std::ios::binary);
    if (!f) return {};
    std::string want_key = plat::cp932_to_utf8(key), want_name = plat::cp932_to_utf8(name);
    std::string line;
    while (std::getline(f, line)) {
        if (line.size() > kLineMax) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string_view rest = line;
        std::string_view field[4];
        int n = 0;
        for (; n < 3; n++) {
            size_t tab = rest.find('\t');
            if (tab == std::string_view::npos) break;
            field[n] = rest.substr(0, tab);
            rest.remove_prefix(tab + 1);
        }
        if (n < 3) continue;
        field[3] = rest;
        if (!same_folded(field[0], want_key) || !same_folded(field[1], want_name)) continue;
        if (field[2] != "sz") continue;
        // The first line of a key and value holds it.
        std::string data = plat::utf8_to_cp932(unescape(field[3]));
        if (data.size() > kDataMax || data.size() >= cap) return {};
        return data;
    }
    return {};
}

std::string update_reg_read(std::string_view key) {
    return key_store_read(key, "GAMEPATH", kFolderCap);
}
