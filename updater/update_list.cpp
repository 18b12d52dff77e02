/*
 * Turns the text of the list file into an UpdateList and looks after the file's descriptor. Parser
 * takes one line at a time: a '#' line sets a value or selects a section, and other lines are
 * entries of the section selected last. Names are resolved to component indexes as they are read,
 * so INSTALL_LST has to come before the sections that refer to it. Parsing also measures the
 * source files, while ini_fd is shared only by the open, read and close functions.
 */
#include "updater/update_list.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/fs.hpp"
#include "platform/msgbox.hpp"
#include "platform/native_file.hpp"
#include "platform/text.hpp"
#include "updater/update_path.hpp"
#include "updater/update_shown.hpp"

namespace {

constexpr size_t kListMax = 16u << 20; // more than any list needs

// Only a regular file is opened, so that a pipe of that name cannot hold the updater up.
int ini_fd = -1;

// none is the state at the start and after a "##" line; entries met in it are ignored.
enum class Section { none, install_lst, install_s, install_b, install_c, file, save_lst };

// The member pointer lets one loop store every plain value. cap counts the terminating NUL, so
// key_line keeps at most cap - 1 bytes, for example 103 of a TITLE.
struct ScalarKey {
    const char* key;
    std::string UpdateList::*field;
    size_t cap;
};

constexpr ScalarKey kScalars[] = {
    {"TITLE", &UpdateList::title, kTitleCap},    {"TITLE_OLD", &UpdateList::title_old, kTitleCap},
    {"PATH", &UpdateList::path, kNameCap},       {"DEFDIR", &UpdateList::defdir, kNameCap},
    {"MD", &UpdateList::md, kNameCap},           {"EXE", &UpdateList::exe, kNameCap},
    {"LNK", &UpdateList::lnk, kNameCap},         {"REG_P", &UpdateList::reg_p, kRegCap},
    {"REG_S", &UpdateList::reg_s, kRegCap},      {"REG_T", &UpdateList::reg_t, kRegCap},
    {"SAVEDIR", &UpdateList::savedir, kNameCap}, {"SAVEFILE", &UpdateList::savefile, kNameCap},
};

struct SectionKey {
    const char* key;
    Section section;
};

constexpr SectionKey kSections[] = {
    {"INSTALL_LST", Section::install_lst}, {"INSTALL_S", Section::install_s}, {"INSTALL_B", Section::install_b},
    {"INSTALL_C", Section::install_c},     {"FILE", Section::file},           {"SAVE_LST", Section::save_lst},
};

bool is_lead(std::string_view s, size_t i) {
    return plat::sjis_lead(static_cast<unsigned char>(s[i]));
}

// The key of a key line: after the '#', up to a NUL, tab, line end or space; '/' becomes '\'.
std::string read_key(std::string_view line, size_t* at) {
    std::string key;
    size_t i = 1;
    while (i < line.size()) {
        char c = line[i];
        if (c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ') break;
        // A two-byte character is copied whole, so its second byte is neither taken for an end
        // mark nor changed.
        if (is_lead(line, i) && i + 1 < line.size()) {
            key.append(line.substr(i, 2));
            i += 2;
            continue;
        }
        key.push_back(c == '/' ? '\\' : c);
        i++;
    }
    *at = i;
    return key;
}

// The value after the key: blanks skipped (a double quote is skipped and ends the skipping), then the text up to a
// NUL, line end or double quote.
std::string read_value(std::string_view line, size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    if (i < line.size() && line[i] == '"') i++;
    size_t start = i;
    while (i < line.size()) {
        char c = line[i];
        if (c == 0 || c == '\n' || c == '\r' || c == '"') break;
        i += is_lead(line, i) && i + 1 < line.size() ? 2 : 1;
    }
    // Blanks before the end mark stay in the value, unlike those at the end of a section entry.
    return std::string(line.substr(start, i - start));
}

// A line of a section: cut after its last character that is not a line end or a blank.
std::string_view trim_entry(std::string_view line) {
    size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    size_t end = line.size();
    // Going back byte by byte cannot split a character, as the second byte of a Shift-JIS pair is
    // never as low as a blank or line end.
    while (end > 0) {
        char c = line[end - 1];
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') break;
        end--;
    }
    return line.substr(0, end);
}

// names and index run in parallel, so both grow together. A full table drops the entry before the
// lookup, which also avoids the boxes for an unknown name.
void add_kind_entry(const UpdateList& list, UpdateKind& kind, std::string_view entry) {
    if (kind.names.size() >= kKindNameMax) return;
    int index = update_list_index(list, entry);
    kind.names.push_back(plat::cp932_cut(entry, kComponentCap - 1));
    kind.index.push_back(index);
    // Index 3 sets bit 3, value 8; the -1 of an unknown name becomes 31 after the masking and sets
    // bit 31.
    kind.mask |= 1u << (static_cast<unsigned>(index) & 31u);
}

// section and group carry over from line to line; a group stays in force until the next '[' entry
// of the FILE section.
struct Parser {
    UpdateList& list;
    Section section = Section::none;
    int group = -1;

    void key_line(std::string_view line) {
        size_t at = 0;
        std::string key = read_key(line, &at);
        // A second '#' closes the section, whatever follows it.
        if (line.size() > 1 && line[1] == '#') {
            section = Section::none;
            return;
        }
        for (const ScalarKey& s : kScalars) {
            if (key == s.key) {
                // A later line with the same key wins, and a key without a value replaces the
                // default with an empty text.
                list.*(s.field) = plat::cp932_cut(read_value(line, at), s.cap - 1);
                return;
            }
        }
        // Keys must match exactly, case included; an unknown one leaves the current section in
        // force.
        for (const SectionKey& s : kSections) {
            if (key == s.key) {
                section = s.section;
                return;
            }
        }
    }

    void file_entry(std::string_view entry) {
        if (entry.front() == '[') {
            // The brackets are part of the lookup, so "[A]" needs a component line beginning with
            // "[A]". "[]" clears the group without a lookup and so without boxes.
            group = entry == "[]" ? -1 : update_list_index(list, entry);
            return;
        }
        if (list.files.size() >= kFileMax) {
            list.files_dropped++;
            return;
        }
        UpdateFile f;
        f.name.assign(entry.substr(0, plat::kPathLimit));
        // Judged on the whole entry, not on the name just cut: 31 bytes fit, 32 are too long.
        f.too_long = entry.size() >= kFileNameCap;
        f.mask = 1u << (static_cast<unsigned>(group) & 31u);
        f.size = f.too_long ? 0 : update_file_size(list, f.name);
        // Only groups 0 to 15 have a sum; files outside them are still listed.
        if (group >= 0 && group < kGroupSums) list.group_size[group] += f.size;
        list.files.push_back(std::move(f));
    }

    // Entries past a table's capacity are dropped silently, except in the FILE section, where they
    // are counted.
    void entry_line(std::string_view line) {
        std::string_view entry = trim_entry(line);
        if (entry.empty()) return;
        switch (section) {
        case Section::none:
            break;
        case Section::install_lst:
            if (list.install_lst.size() < kComponentMax)
                list.install_lst.push_back(plat::cp932_cut(entry, kComponentCap - 1));
            break;
        case Section::install_s:
            add_kind_entry(list, list.install_s, entry);
            break;
        case Section::install_b:
            add_kind_entry(list, list.install_b, entry);
            break;
        case Section::install_c:
            add_kind_entry(list, list.install_c, entry);
            break;
        case Section::file:
            file_entry(entry);
            break;
        case Section::save_lst:
            if (list.save_lst.size() < kSaveMax) list.save_lst.push_back(plat::cp932_cut(entry, kSaveNameCap - 1));
            break;
        }
    }

    // The line must hold at least one byte for front(); update_ini_parse sees to that.
    void line(std::string_view line) {
        if (line == "\n") return;
        if (line.front() == '#') {
            key_line(line);
        } else {
            entry_line(line);
        }
    }
};

} // namespace

void update_ini_parse(UpdateList& list, std::string_view text) {
    // Read as a text file: a carriage return before a line feed is dropped, then lines of at most kLineCap bytes.
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain.push_back(text[i]);
    Parser p{list};
    size_t at = 0;
    while (at < plain.size()) {
        size_t nl = plain.find('\n', at);
        size_t len = (nl == std::string::npos ? plain.size() : nl + 1) - at;
        // A line of 600 bytes arrives as 511 and then 89, and the second piece is judged by its
        // own first byte, so a '#' there makes it a key line.
        if (len > kLineCap) len = kLineCap;
        p.line(std::string_view(plain).substr(at, len));
        at += len;
    }
    // Joined after the last line, because any of the three parts may have been changed by the
    // list.
    std::string key = list.reg_p + "\\" + list.reg_s + "\\" + list.reg_t;
    list.reg_key = plat::cp932_cut(key, kRegCap - 1);
}

int update_list_index(const UpdateList& list, std::string_view name) {
    // The first match wins, so of two components with the same beginning the earlier one is taken.
    // An empty name would match the first component.
    for (size_t i = 0; i < list.install_lst.size(); i++)
        if (std::string_view(list.install_lst[i]).substr(0, name.size()) == name) return static_cast<int>(i);
    plat::message_box("TEST", "not list type", plat::BoxIcon::none);
    plat::message_box("TEST", update_shown_text(name).c_str(), plat::BoxIcon::none);
    return -1;
}

uint32_t update_file_size(const UpdateList& list, std::string_view name) {
    std::string src;
    if (!update_source_path(update_cwd(), list.path, name, &src)) return 0;
    struct stat st;
    if (stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    uint64_t size = static_cast<uint64_t>(st.st_size);
    // The limit leaves room for the rounding below to stay within 32 bits; 7 becomes 8, and 8
    // stays 8.
    if (size > 0xFFFFFFFEull) size = 0xFFFFFFFEull;
    return static_cast<uint32_t>((size + 1) & ~1ull);
}

bool update_ini_open() {
    update_ini_close();
    std::string cwd = update_cwd();
    // When no name matches in any case, the plain name is tried.
    std::string name = plat::find_folded(cwd, "update.ini");
    ini_fd = plat::open_regular_file(cwd + "/" + (name.empty() ? "update.ini" : name));
    return ini_fd >= 0;
}

std::string update_ini_read() {
    std::string text;
    // A failed read also gives an empty text, so the caller cannot tell it from an empty file.
    if (ini_fd >= 0 && !plat::read_open_file(ini_fd, kListMax, &text)) text.clear();
    return text;
}

void update_ini_close() {
    if (ini_fd >= 0) close(ini_fd);
    // With the -1 a repeated close does nothing, which update_ini_open relies on.
    ini_fd = -1;
}
