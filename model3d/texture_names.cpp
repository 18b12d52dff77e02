// Where the texture a model file names may be read from.
#include "model3d/texture_names.hpp"

#include <cstring>
#include <string>

#include "gfx/sjis_walk.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/log.hpp"

namespace {

constexpr size_t kPathBytes = 260;

bool separator(uint32_t code) {
    return code == '\\' || code == '/';
}

// Byte offsets of every code of the name, and one past its end.
template <class Visit> void walk(const char* name, Visit visit) {
    SjisWalk w(name);
    const char* at = name;
    uint32_t code;
    while (w.next(&code)) {
        visit(static_cast<size_t>(at - name), code);
        at += code > 0xFF ? 2 : 1;
    }
}

} // namespace

bool texture_name_refuse(const char* name) {
    LogRed("　　テクスチャのファイル名は使えません [ %s ]", name);
    LogBreak();
    return false;
}

const char* texture_name_after_backslash(const char* name) {
    size_t after = 0;
    walk(name, [&](size_t at, uint32_t code) {
        if (code == '\\') after = at + 1;
    });
    return name + after;
}

void texture_name_folder(const char* file, char* out) {
    size_t end = 0;
    walk(file, [&](size_t at, uint32_t code) {
        if (separator(code)) end = at + 1;
    });
    if (end >= kPathBytes) end = 0; // a folder too long for a path leaves the game folder alone to search
    std::memcpy(out, file, end);
    out[end] = '\0';
}

bool texture_name_allowed(const char* name) {
    if (!name[0] || separator(static_cast<uint8_t>(name[0])) || (name[0] && name[1] == ':')) return false;
    bool allowed = true;
    size_t part = 0; // where the current part began
    const size_t length = std::strlen(name);
    auto check = [&](size_t end) {
        if (end - part == 2 && name[part] == '.' && name[part + 1] == '.') allowed = false;
    };
    walk(name, [&](size_t at, uint32_t code) {
        if (!separator(code)) return;
        check(at);
        part = at + 1;
    });
    check(length);
    return allowed;
}

bool texture_name_resolve(const char* folder, const char* name, char* out) {
    if (!texture_name_allowed(name) || std::strlen(name) >= kPathBytes) return texture_name_refuse(name);
    const std::string inside = std::string(folder) + name;
    char found[kPathBytes];
    if (folder[0] && inside.size() < kPathBytes && FileResolvePath(found, inside.c_str())) {
        std::memcpy(out, inside.c_str(), inside.size() + 1);
        return true;
    }
    std::memcpy(out, name, std::strlen(name) + 1);
    return true;
}
