/*
 * Turns CP932 names into UTF-8 paths on disk, cleans up a typed folder and tests whether one path
 * lies under another. A list name is split into checked components first, and only then are these
 * appended to the current folder, each in the spelling found on disk. The containment test
 * compares text alone, so both paths must be resolved beforehand.
 */
#include "updater/update_path.hpp"

#include <cctype>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.hpp"
#include "platform/text.hpp"

bool update_split_relative(std::string_view cp932, std::vector<std::string>* parts) {
    parts->clear();
    // Separators are found in UTF-8, where a byte 0x5C is always a backslash (in CP932 it may be a trail byte).
    std::string utf8 = plat::cp932_to_utf8(cp932);
    if (utf8.empty() || utf8[0] == '\\' || utf8[0] == '/') return false;
    if (utf8.size() >= 2 && std::isalpha(static_cast<unsigned char>(utf8[0])) && utf8[1] == ':') return false;
    size_t at = 0;
    // The last component sets `at` to size + 1, which ends the loop; a trailing separator gives
    // one more empty part, dropped below.
    while (at <= utf8.size()) {
        size_t end = utf8.find_first_of("\\/", at);
        if (end == std::string::npos) end = utf8.size();
        std::string part = utf8.substr(at, end - at);
        at = end + 1;
        if (part.empty() || part == ".") continue;
        // Components before the ".." are already in `parts`, so use them only when the result is
        // true.
        if (part == "..") return false;
        parts->push_back(std::move(part));
    }
    return !parts->empty();
}

namespace {

// `at` with each part appended, matched without regard to case.
std::string descend(std::string at, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        std::string found = plat::find_folded(at, part);
        // A component with no match keeps its given spelling, so a path comes back even when
        // nothing exists there.
        at += "/" + (found.empty() ? part : found);
    }
    return at;
}

} // namespace

bool update_source_root(const std::string& cwd, std::string_view path_cp932, std::string* out) {
    std::vector<std::string> parts;
    // An empty PATH (or ".") names the current folder itself.
    if (!(path_cp932.empty() || path_cp932 == ".") && !update_split_relative(path_cp932, &parts)) return false;
    *out = descend(cwd, parts);
    return true;
}

bool update_source_path(const std::string& cwd, std::string_view path_cp932, std::string_view entry_cp932,
                        std::string* out) {
    std::vector<std::string> parts;
    std::string root;
    if (!update_split_relative(entry_cp932, &parts) || !update_source_root(cwd, path_cp932, &root)) return false;
    *out = descend(root, parts);
    return true;
}

std::string update_normalize_path(std::string_view cp932) {
    std::string out;
    bool last_sep = false;
    for (size_t i = 0; i < cp932.size(); i++) {
        unsigned char c = static_cast<unsigned char>(cp932[i]);
        // The pair is copied before the separator test, since its second byte may be 0x5C.
        if (plat::sjis_lead(c) && i + 1 < cp932.size()) {
            out.append(cp932.substr(i, 2));
            i++;
            last_sep = false;
            continue;
        }
        if (c == '\n' || c == '\r') continue;
        if (c == '\\' || c == '/') {
            if (!last_sep) out.push_back('/');
            last_sep = true;
            continue;
        }
        out.push_back(static_cast<char>(c));
        last_sep = false;
    }
    // The size test keeps a lone "/" as the root folder.
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    // A last component with an extension that names an existing file is the file, not the folder.
    size_t slash = out.rfind('/');
    std::string last = out.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = last.rfind('.');
    if (dot != std::string::npos && dot > 0 && slash != std::string::npos) {
        struct stat st;
        // "/game/a.exe" is cut to "/game", but "/a.exe" has its slash at 0 and keeps one
        // character, "/". If stat fails, the path stays as typed.
        if (stat(plat::cp932_to_utf8(out).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) out.resize(slash > 0 ? slash : 1);
    }
    return out;
}

bool update_path_inside(const std::string& path, const std::string& root) {
    // The general test would look for a second '/' at index 1 and refuse "/usr".
    if (root == "/") return !path.empty() && path[0] == '/';
    // The '/' after the prefix keeps "/game2" from counting as inside "/game".
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

std::string update_cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof(buf)) ? std::string(buf) : std::string(".");
}
