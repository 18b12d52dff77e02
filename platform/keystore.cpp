/*
 * Keeps string values in one per-user text file, one value a line: key, name, type and escaped
 * data, separated by tabs. Both setting and enumerating read the whole file and pass it through
 * split_lines and parse. Setting then rebuilds the text, with the matching line replaced and the
 * others copied from their raw form, and puts it in place by way of a temporary file. Callers use
 * CP932 while the file is UTF-8, so the conversion happens in the keystore functions. Nothing is
 * cached between calls.
 */
#include "platform/keystore.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

#include "platform/native_file.hpp"
#include "platform/text.hpp"

namespace plat {
namespace {

// Applied both when writing and when parsing: a longer line would be stored but then read back as
// no value at all.
constexpr size_t kLineLimit = 8192;

// Lines that are not values fill only `raw`, which is enough for a rewrite to carry comments and
// unknown lines over.
struct Line {
    std::string raw;
    bool is_value = false;
    std::string key, name, type, data; // UTF-8, data unescaped
};

// Folds only A to Z; the bytes of other UTF-8 characters must match exactly.
bool same_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// An unknown escape yields the character after the backslash, which is also how a doubled
// backslash becomes one. A lone backslash at the end is dropped.
std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            if (s[i] != '\\') out += s[i];
            continue;
        }
        char c = s[++i];
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// A raw newline would end the line early, and a raw carriage return at its end would be stripped
// by parse.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Line parse(std::string raw) {
    Line l;
    l.raw = std::move(raw);
    std::string_view s = l.raw;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    if (s.empty() || s[0] == '#' || s.size() > kLineLimit) return l;
    size_t t1 = s.find('\t');
    // A missing tab carries npos through to t3, so one test covers all three. For "k\tn\tsz\tv"
    // the tabs are at 1, 3 and 6; later tabs belong to the data.
    size_t t2 = t1 == std::string_view::npos ? t1 : s.find('\t', t1 + 1);
    size_t t3 = t2 == std::string_view::npos ? t2 : s.find('\t', t2 + 1);
    if (t3 == std::string_view::npos) return l;
    l.key = std::string(s.substr(0, t1));
    l.name = std::string(s.substr(t1 + 1, t2 - t1 - 1));
    l.type = std::string(s.substr(t2 + 1, t3 - t2 - 1));
    l.data = unescape(s.substr(t3 + 1));
    l.is_value = true;
    return l;
}

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        lines.push_back(parse(std::string(raw)));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return lines;
}

constexpr size_t kStoreLimit = 16u << 20; // far more than a few values need

std::string read_file(const std::string& path) {
    std::string text;
    if (!read_regular_file(path, kStoreLimit, &text)) text.clear();
    return text;
}

// Creates missing parents first by recursion; `slash > 0` ends it at the root. An existing path
// that is not a directory gives false.
bool make_dirs(const std::string& dir) {
    if (dir.empty()) return false;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_dirs(dir.substr(0, slash))) return false;
    return mkdir(dir.c_str(), 0700) == 0;
}

} // namespace

std::string keystore_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qx/keystore";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.config/qx/keystore";
    return {};
}

bool keystore_set_string(std::string_view key_path, std::string_view name, std::string_view data) {
    if (data.size() > kKeystoreDataLimit) return false;
    std::string path = keystore_path();
    if (path.empty()) return false;
    std::string key8 = cp932_to_utf8(key_path), name8 = cp932_to_utf8(name);
    std::string line = key8 + '\t' + name8 + "\tsz\t" + escape(cp932_to_utf8(data));
    if (line.size() > kLineLimit) return false;

    std::string before = read_file(path);
    std::vector<Line> lines = split_lines(before);
    std::ostringstream out;
    bool written = false;
    for (const Line& l : lines) {
        if (l.is_value && same_ascii(l.key, key8) && same_ascii(l.name, name8)) {
            // The first match is replaced in place and later duplicates are dropped, so one line
            // remains.
            if (!written) out << line << '\n';
            written = true;
            continue;
        }
        out << l.raw << '\n';
    }
    if (!written) out << line << '\n';

    // The game records its folder at every start: a store that already says so is left as it is, which spares
    // the start a flushed write.
    std::string text = out.str();
    if (text == before) return true;
    std::string dir = path.substr(0, path.find_last_of('/'));
    if (!make_dirs(dir)) return false;
    std::string tmp = replace_temp_path(path, kReplaceSuffix);
    int fd = replace_open(tmp, 0600);
    if (fd < 0) return false;
    // A short write removes the temporary file and leaves the store itself untouched.
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        close(fd);
        unlink(tmp.c_str());
        return false;
    }
    return replace_commit(fd, tmp, path);
}

bool keystore_enum_value(std::string_view key_path, uint32_t index, KeyValue* out) {
    std::string path = keystore_path();
    if (path.empty()) return false;
    return keystore_enum_in(read_file(path), key_path, index, out);
}

bool keystore_enum_in(std::string_view file_text, std::string_view key_path, uint32_t index, KeyValue* out) {
    std::string key8 = cp932_to_utf8(key_path);
    std::vector<Line> lines = split_lines(file_text);
    std::vector<const Line*> values;
    for (const Line& l : lines) {
        if (!l.is_value || !same_ascii(l.key, key8)) continue;
        bool seen = false;
        for (const Line* v : values) seen = seen || same_ascii(v->name, l.name);
        // The first of several lines with the same name counts.
        if (!seen) values.push_back(&l);
    }
    for (const Line* v : values) {
        std::string data = utf8_to_cp932(v->data);
        if (data.size() > kKeystoreDataLimit) continue; // over the limit: as if the value were not there
        // Counts down over the values that can be returned: with A, an oversized B, and C, index 1
        // gives C.
        if (index-- != 0) continue;
        *out = KeyValue{utf8_to_cp932(v->name), v->type, data};
        return true;
    }
    return false;
}

} // namespace plat
