// arcpack: builds a data archive from a manifest, and writes the boot list that names the archives.
//
//   arcpack pack <manifest> <archive> [--search <dir>]... [--depfile <file>]
//   arcpack boot <boot list> <archive file name>...
//
// Manifest: one entry per line, "LABEL KIND FILE" separated by blanks or tabs; '#' starts a comment line, blank
// lines are skipped, and '#' after the three words starts a comment too. KIND is "data" (the entry holds FILE's bytes;
// FILE is found beside the manifest, then in each --search folder) or "link" (the entry names FILE, a path inside the
// game folder read when the label is loaded). Labels are 1-38 printable ASCII characters, picture labels (CID_) at most
// 31, each once per manifest. Entries are stored in manifest order, so the same manifest always gives the same archive.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bytes.hpp"
#include "shell/common/archive_layout.hpp"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLinkPathOffset = 28; // after the two pointers the loader follows

struct Entry {
    std::string label;
    uint8_t kind;
    std::vector<uint8_t> data;
};

int fail(const std::string& text) {
    std::fprintf(stderr, "arcpack: %s\n", text.c_str());
    return 1;
}

bool read_file(const fs::path& p, std::vector<uint8_t>* out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Writes beside the target and renames it into place, so a failed run leaves no half archive.
bool write_file(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, p, ec);
    return !ec;
}

std::string check_label(const std::string& label) {
    if (label.empty() || label.size() > static_cast<size_t>(kArchiveLabelMax))
        return "label longer than " + std::to_string(kArchiveLabelMax) + " characters";
    for (char c : label)
        if (c < 0x21 || c > 0x7E) return "label with a character that is not printable ASCII";
    if (label.rfind("CID_", 0) == 0 && label.size() > static_cast<size_t>(kArchiveImageLabelMax))
        return "picture label longer than " + std::to_string(kArchiveImageLabelMax) +
               " characters (the seen-picture list holds 32 bytes)";
    return "";
}

std::vector<uint8_t> link_data(const std::string& path) {
    std::vector<uint8_t> d(kLinkPathOffset + path.size() + 1, 0);
    plat::wr_u32(d.data(), OFF_ARCHIVE_LINK_POINTER, 24);
    plat::wr_u32(d.data(), 24, kLinkPathOffset);
    std::copy(path.begin(), path.end(), d.begin() + kLinkPathOffset);
    return d;
}

std::string depfile_escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

int pack(const fs::path& manifest, const fs::path& archive, const std::vector<fs::path>& search,
         const fs::path& depfile) {
    std::ifstream in(manifest);
    if (!in) return fail("cannot read the manifest " + manifest.string());
    std::vector<Entry> entries;
    std::vector<std::string> deps{manifest.string()};
    std::set<std::string> seen;
    std::string line;
    int line_no = 0;
    while (std::getline(in, line)) {
        line_no++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string label, kind, file, extra;
        if (!(words >> label) || label[0] == '#') continue;
        std::string where = manifest.string() + ":" + std::to_string(line_no) + ": ";
        if (!(words >> kind >> file) || ((words >> extra) && extra[0] != '#'))
            return fail(where + "expected LABEL KIND FILE");
        std::string bad = check_label(label);
        if (!bad.empty()) return fail(where + bad + ": " + label);
        if (!seen.insert(label).second) return fail(where + "label given twice: " + label);
        Entry e{label, ARCHIVE_KIND_DATA, {}};
        if (kind == "link") {
            if (kLinkPathOffset + file.size() + 1 > SIZE_ARCHIVE_LINK_PEEK) return fail(where + "link path too long");
            e.kind = ARCHIVE_KIND_LINK;
            e.data = link_data(file);
        } else if (kind == "data") {
            std::vector<fs::path> tries{manifest.parent_path() / file};
            for (const fs::path& dir : search) tries.push_back(dir / file);
            bool found = false;
            for (const fs::path& p : tries) {
                if (fs::is_regular_file(p) && read_file(p, &e.data)) {
                    deps.push_back(p.string());
                    found = true;
                    break;
                }
            }
            if (!found) return fail(where + "data file not found: " + file);
        } else {
            return fail(where + "kind must be data or link: " + kind);
        }
        entries.push_back(std::move(e));
    }

    uint64_t table_size = static_cast<uint64_t>(entries.size()) * SIZE_ARCHIVE_ENTRY;
    uint64_t total = SIZE_ARCHIVE_HEADER + table_size;
    for (const Entry& e : entries) total += e.data.size();
    if (total > UINT32_MAX) return fail("archive larger than 4 GiB");
    std::vector<uint8_t> out(SIZE_ARCHIVE_HEADER + table_size, 0);
    plat::wr_u32(out.data(), OFF_ARCHIVE_ENTRY_COUNT, static_cast<uint32_t>(entries.size()));
    plat::wr_u32(out.data(), OFF_ARCHIVE_TABLE_OFFSET, SIZE_ARCHIVE_HEADER);
    for (size_t i = 0; i < entries.size(); i++) {
        const Entry& e = entries[i];
        uint8_t* rec = out.data() + SIZE_ARCHIVE_HEADER + i * SIZE_ARCHIVE_ENTRY;
        std::copy(e.label.begin(), e.label.end(), rec + OFF_ARCHIVE_ENTRY_LABEL);
        rec[OFF_ARCHIVE_ENTRY_KIND] = e.kind;
        plat::wr_u32(rec, OFF_ARCHIVE_ENTRY_OFFSET, static_cast<uint32_t>(out.size()));
        plat::wr_u32(rec, OFF_ARCHIVE_ENTRY_SIZE, static_cast<uint32_t>(e.data.size()));
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    if (!write_file(archive, out)) return fail("cannot write " + archive.string());
    if (!depfile.empty()) {
        std::ofstream d(depfile, std::ios::trunc);
        d << depfile_escape(archive.string()) << ":";
        for (const std::string& p : deps) d << " " << depfile_escape(p);
        d << "\n";
        if (!d) return fail("cannot write " + depfile.string());
    }
    return 0;
}

// One archive file name per line, CR-LF as the game's own lists have it.
int boot(const fs::path& list, const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        if (n.empty() || n.find_first_of(" \t\r\n") != std::string::npos) return fail("bad archive name: " + n);
        text += n + "\r\n";
    }
    if (!write_file(list, std::vector<uint8_t>(text.begin(), text.end()))) return fail("cannot write " + list.string());
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: arcpack pack <manifest> <archive> [--search <dir>]... [--depfile <file>]\n"
                         "       arcpack boot <boot list> <archive file name>...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "pack") {
        std::vector<fs::path> search;
        fs::path depfile;
        for (size_t i = 3; i < args.size(); i++) {
            if (i + 1 >= args.size()) return usage();
            if (args[i] == "--search")
                search.emplace_back(args[++i]);
            else if (args[i] == "--depfile")
                depfile = args[++i];
            else
                return usage();
        }
        return pack(args[1], args[2], search, depfile);
    }
    if (args.size() >= 2 && args[0] == "boot")
        return boot(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    return usage();
}
