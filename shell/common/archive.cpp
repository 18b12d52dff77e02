/*
 * Mounts the archives of the boot list and serves their contents by label. cls_filectrl_init must
 * run first, since it allocates the sets; cls_filectrl_open_boot then reads the list, lets
 * mount_archive check each file and feeds the entries to add_label. live_labels leads from a name
 * to its record, and from there entry_of reaches the archive entry that the size and load calls
 * read. Only headers and entry tables stay in memory: each load opens the archive again by name.
 * An entry holds either the data itself or a link to an outside file, whose path is checked before
 * it is opened.
 */
#include "shell/common/archive.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/bytes.hpp"
#include "platform/fs.hpp"
#include "platform/text.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

constexpr int kSetCount = 32;
// Counts the terminating NUL, so a list line keeps at most 1023 bytes; archive names share the
// limit.
constexpr size_t kLineLimit = 1024;
// Entry and archive indexes are 16-bit in the label records.
constexpr uint32_t kEntriesPerArchive = 65536;
constexpr size_t kArchivesPerSet = 65536;
// Far above any real data set; keeps the label table's allocation within 32 bits.
constexpr uint64_t kLabelCapacity = 1u << 20;

// Plain data that is copied bytewise from the mounting vector into the set. The copies share
// header and table, so these may be freed through one of them only.
struct CLS_FILECTRL_FILE {
    int32_t open;
    uint32_t entry_count;
    int32_t index;
    int32_t reserved; // kept at 0
    uint8_t* header;  // SIZE_ARCHIVE_HEADER bytes
    uint8_t* table;   // entry_count records
    char name[kLineLimit];
};

// A record whose label was defined again keeps its slot and its count of 1; only its name is
// blanked.
struct CLS_FILECTRL_LABEL {
    char name[SIZE_ARCHIVE_ENTRY_LABEL];
    uint8_t count; // 0 = unused record
    uint16_t archive;
    uint16_t entry;
    uint16_t variant;
    uint8_t attr_a, attr_b;
};

// labels has room for total records, the sum of the entry counts of the mounted archives.
// add_label adds at most one record per entry, so label_count cannot pass total.
struct CLS_FILECTRL {
    int32_t used;
    int32_t index;
    int32_t file_count;
    CLS_FILECTRL_FILE* files;
    uint32_t total; // capacity of the label table
    uint32_t label_count;
    CLS_FILECTRL_LABEL* labels;
};

// Null until cls_filectrl_init has run; the public calls test it before they use a set.
CLS_FILECTRL* sets = nullptr;
// The one live record of each label name over all sets; records met earlier were blanked.
std::unordered_map<std::string, std::pair<int, uint32_t>> live_labels;
// The labels asked for and not found since the archives were last set up: each is named in LOG.TXT once.
std::unordered_set<std::string> missing_named;

// The engine's debugging hook: this program discards what it is given.
__attribute__((format(printf, 1, 2))) void trace(const char* format, ...) {
    (void)format;
}

// Frees what the sets own before the array that holds the sets. An unused set is all zero, so its
// loop does not run and its two pointers go to mem_free as null.
void release_all() {
    if (!sets) return;
    for (int s = 0; s < kSetCount; s++) {
        CLS_FILECTRL& set = sets[s];
        for (int i = 0; i < set.file_count; i++) {
            mem_free(set.files[i].header);
            mem_free(set.files[i].table);
        }
        mem_free(set.files);
        mem_free(set.labels);
    }
    mem_free(sets);
    sets = nullptr;
    // The map holds indexes into the arrays just freed, so it must be emptied together with them.
    live_labels.clear();
    missing_named.clear();
}

// One line of the list, at most kLineLimit - 1 bytes of it; false at the end of the file.
class LineReader {
public:
    // Keeps a reference only: the file must stay open and outlive the reader.
    explicit LineReader(plat::File& f) : f_(f) {}
    // out must hold kLineLimit bytes. The line end is kept when it fits. The rest of an overlong
    // line is read and dropped, so it does not turn up as a line of its own.
    bool next(char* out) {
        size_t n = 0;
        bool any = false;
        for (;;) {
            if (pos_ == len_) {
                int64_t r = f_.read(buf_, sizeof(buf_));
                // A read error ends the list just as the end of the file does.
                if (r <= 0) break;
                len_ = static_cast<size_t>(r);
                pos_ = 0;
            }
            // Marks that at least one byte was taken, so a last line without a line end is still
            // delivered.
            any = true;
            char c = buf_[pos_++];
            if (n < kLineLimit - 1) out[n++] = c;
            if (c == '\n') break;
        }
        out[n] = 0;
        return any;
    }

private:
    plat::File& f_;
    char buf_[4096];
    size_t pos_ = 0, len_ = 0;
};

// A short read counts as a failure, so on success the buffer is filled completely.
bool read_at(plat::File& f, uint64_t offset, void* buffer, uint32_t size) {
    if (!f.seek(offset)) return false;
    return f.read(buffer, size) == static_cast<int64_t>(size);
}

// Opens the archive and checks its header and every entry against the file; entries that cannot be trusted are
// blanked (never added as labels). False, with the reason logged, when the archive cannot be used at all.
bool mount_archive(const char* name, CLS_FILECTRL_FILE* rec, bool* opened) {
    plat::File f;
    *opened = f.open_read(game_path(name));
    // opened stays false only here, which lets the caller tell a file that did not open from one
    // that was refused and logged.
    if (!*opened) return false;
    uint64_t file_size = f.size();
    if (file_size < SIZE_ARCHIVE_HEADER) {
        log_txt_printf("archive refused: %s (shorter than its header)\n", name);
        return false;
    }
    uint8_t header[SIZE_ARCHIVE_HEADER];
    if (!read_at(f, 0, header, SIZE_ARCHIVE_HEADER)) {
        log_txt_printf("archive refused: %s (header not read)\n", name);
        return false;
    }
    uint32_t count = plat::rd_u32(header, OFF_ARCHIVE_ENTRY_COUNT);
    uint32_t table_offset = plat::rd_u32(header, OFF_ARCHIVE_TABLE_OFFSET);
    if (count > kEntriesPerArchive) {
        log_txt_printf("archive refused: %s (entry count %u)\n", name, count);
        return false;
    }
    // Summed in 64 bits: in 32 bits an offset near 0xFFFFFFFF would wrap to a small number and
    // pass the test.
    if (static_cast<uint64_t>(table_offset) + static_cast<uint64_t>(count) * SIZE_ARCHIVE_ENTRY > file_size) {
        log_txt_printf("archive refused: %s (entry table past the end)\n", name);
        return false;
    }
    uint32_t table_size = count * SIZE_ARCHIVE_ENTRY;
    uint8_t* table = static_cast<uint8_t*>(mem_alloc(table_size, "CLS_FILECTRL_FILE_loadbuf"));
    uint8_t* head = static_cast<uint8_t*>(mem_alloc(SIZE_ARCHIVE_HEADER, "CLS_FILECTRL_FILE_loadbuf"));
    if (!table || !head || !read_at(f, table_offset, table, table_size)) {
        log_txt_printf("archive refused: %s (entry table not read)\n", name);
        // Either pointer may be null here, because the test above also covers a failed allocation.
        mem_free(table);
        mem_free(head);
        return false;
    }
    std::memcpy(head, header, SIZE_ARCHIVE_HEADER);
    // A bad entry does not cost the whole archive. It is blanked in place rather than removed, so
    // the entries behind it keep their indexes.
    for (uint32_t i = 0; i < count; i++) {
        uint8_t* e = table + i * SIZE_ARCHIVE_ENTRY;
        const char* why = nullptr;
        // add_label later reads the label as a C string, so without a NUL inside the field it
        // would run on into the data behind it.
        if (!std::memchr(e + OFF_ARCHIVE_ENTRY_LABEL, 0, SIZE_ARCHIVE_ENTRY_LABEL)) {
            why = "label without NUL";
        } else if (static_cast<uint64_t>(plat::rd_u32(e, OFF_ARCHIVE_ENTRY_OFFSET)) +
                       plat::rd_u32(e, OFF_ARCHIVE_ENTRY_SIZE) >
                   file_size) {
            why = "data past the end";
        }
        if (why) {
            log_txt_printf("archive entry refused: %s #%u (%s)\n", name, i, why);
            e[OFF_ARCHIVE_ENTRY_LABEL] = 0;
        }
    }
    *rec = CLS_FILECTRL_FILE{};
    rec->open = 1;
    rec->entry_count = count;
    rec->header = head;
    rec->table = table;
    std::snprintf(rec->name, sizeof(rec->name), "%s", name);
    return true;
}

// The order of calls decides which definition wins: a label met again takes over from the earlier
// one, in the same archive or another.
void add_label(int set_index, const CLS_FILECTRL_FILE& file, uint32_t entry) {
    const uint8_t* e = file.table + entry * SIZE_ARCHIVE_ENTRY;
    const char* name = reinterpret_cast<const char*>(e + OFF_ARCHIVE_ENTRY_LABEL);
    if (!name[0]) return; // refused at mount, or a blank label nobody could ask for
    CLS_FILECTRL& set = sets[set_index];
    // The pair points at the slot that label_count names now, which is the one filled below.
    auto [it, fresh] = live_labels.try_emplace(name, set_index, set.label_count);
    if (!fresh) {
        // The old record must be blanked while the map still points to it. If a label is record 2
        // and comes again as record 7, record 2 loses its name and the map then says 7.
        sets[it->second.first].labels[it->second.second].name[0] = 0;
        it->second = {set_index, set.label_count};
    }
    CLS_FILECTRL_LABEL& l = set.labels[set.label_count++];
    std::memcpy(l.name, name, SIZE_ARCHIVE_ENTRY_LABEL);
    l.count = 1;
    // Neither cast loses anything: the mount limits keep both the archive index and the entry
    // index below 65536.
    l.archive = static_cast<uint16_t>(file.index);
    l.entry = static_cast<uint16_t>(entry);
    l.variant = plat::rd_u16(e, OFF_ARCHIVE_ENTRY_VARIANT);
    l.attr_a = e[OFF_ARCHIVE_ENTRY_ATTR_A];
    l.attr_b = e[OFF_ARCHIVE_ENTRY_ATTR_B];
}

// A link target must stay inside the game folder: relative, no drive, no parent steps.
bool link_path_allowed(const std::string& p) {
    if (p.empty() || p[0] == '/' || p[0] == '\\') return false;
    size_t start = 0;
    // Runs one step past the last character and treats the end as a separator, so a final
    // component is checked too: "data/.." is refused at its end.
    for (size_t i = 0; i <= p.size(); i++) {
        unsigned char c = i < p.size() ? static_cast<unsigned char>(p[i]) : 0;
        if (c == ':') return false;
        if (c >= 0x80) {
            i++; // the second byte of a double-byte character is never a separator
            continue;
        }
        if (c == 0 || c == '/' || c == '\\') {
            // Only a component of exactly two dots is refused; names such as "..a" or "..." pass.
            if (p.compare(start, i - start, "..") == 0 && i - start == 2) return false;
            start = i + 1;
        }
    }
    return true;
}

// The outside file's path in a link entry's data, every offset checked against the data.
bool link_path(const uint8_t* d, uint32_t n, const char* label, std::string* out) {
    const char* why = nullptr;
    if (n < OFF_ARCHIVE_LINK_POINTER + 4) {
        why = "link data too short";
    } else {
        // The path is reached in two steps: the pointer field holds an offset x, and the 32-bit
        // value at x is the offset y of the text. With x = 16 and the value 40 stored at byte 16,
        // the path runs from byte 40 to the next NUL.
        uint32_t x = plat::rd_u32(d, OFF_ARCHIVE_LINK_POINTER);
        if (static_cast<uint64_t>(x) + 4 > n) {
            why = "link offset outside the data";
        } else {
            uint32_t y = plat::rd_u32(d, x);
            // The search stops at the end of the data, so a path without its NUL is refused
            // instead of being read beyond the block.
            const void* end = y < n ? std::memchr(d + y, 0, n - y) : nullptr;
            if (!end) {
                why = "link path outside the data";
            } else {
                out->assign(reinterpret_cast<const char*>(d + y), static_cast<const uint8_t*>(end) - (d + y));
                if (!link_path_allowed(*out)) why = "link path outside the game folder";
            }
        }
    }
    if (why) log_txt_printf("archive link refused: %s (%s)\n", label, why);
    return why == nullptr;
}

// Borrowed pointers into a set's tables; they hold until the next cls_filectrl_init frees these.
struct Found {
    const CLS_FILECTRL_FILE* file;
    const uint8_t* entry;
};

// Checks nothing, so the result must come from a successful lookup made since the last
// cls_filectrl_init.
Found entry_of(const CLS_FILECTRL_FIND& f) {
    const CLS_FILECTRL& set = sets[f.set];
    const CLS_FILECTRL_LABEL& l = set.labels[f.label];
    const CLS_FILECTRL_FILE& file = set.files[l.archive];
    return {&file, file.table + l.entry * SIZE_ARCHIVE_ENTRY};
}

// Opens the outside file that a link entry names; the link data is read into a block of its own, never into
// the caller's buffer, which is sized for the outside file.
bool open_link(plat::File& archive, const Found& e, const char* label, plat::File* target, uint32_t* size) {
    uint32_t n = plat::rd_u32(e.entry, OFF_ARCHIVE_ENTRY_SIZE);
    // Only the start of longer link data is read, so the offsets and the whole path with its NUL
    // must lie within these bytes.
    if (n > SIZE_ARCHIVE_LINK_PEEK) n = SIZE_ARCHIVE_LINK_PEEK;
    uint8_t data[SIZE_ARCHIVE_LINK_PEEK];
    if (!read_at(archive, plat::rd_u32(e.entry, OFF_ARCHIVE_ENTRY_OFFSET), data, n)) return false;
    std::string path;
    if (!link_path(data, n, label, &path)) return false;
    if (!target->open_read(game_path(path))) return false;
    uint64_t whole = target->size();
    // Sizes are 32-bit in the allocations and in read_at; a larger file would be cut to a wrong
    // size by the cast below.
    if (whole > UINT32_MAX) {
        log_txt_printf("archive link refused: %s (outside file too large)\n", label);
        return false;
    }
    *size = static_cast<uint32_t>(whole);
    return true;
}

// With a null buffer the block is allocated here and belongs to the caller. A given buffer must be
// large enough, because its size is not known here, and it is never freed here, even after a
// failed read.
void* load_found(const CLS_FILECTRL_FIND& f, void* buffer) {
    Found e = entry_of(f);
    plat::File archive;
    if (!archive.open_read(game_path(e.file->name))) {
        trace("open err:%s ", e.file->name);
        return nullptr;
    }
    // Plain entries are read straight out of the archive; the rest of the function deals with
    // links.
    if (e.entry[OFF_ARCHIVE_ENTRY_KIND] != ARCHIVE_KIND_LINK) {
        uint32_t size = plat::rd_u32(e.entry, OFF_ARCHIVE_ENTRY_SIZE);
        void* out = buffer ? buffer : mem_alloc(size, f.name);
        if (!out) return nullptr;
        if (!read_at(archive, plat::rd_u32(e.entry, OFF_ARCHIVE_ENTRY_OFFSET), out, size)) {
            log_txt_printf("archive read failed: %s (%s)\n", f.name, e.file->name);
            if (!buffer) mem_free(out);
            return nullptr;
        }
        return out;
    }
    plat::File target;
    uint32_t size = 0;
    if (!open_link(archive, e, f.name, &target, &size)) return nullptr;
    void* out = buffer ? buffer : mem_alloc(size, "cls_filectrl_fileload_fileid_n");
    if (!out) return nullptr;
    // An outside file is taken whole, from its first byte.
    if (!read_at(target, 0, out, size)) {
        if (!buffer) mem_free(out);
        return nullptr;
    }
    return out;
}

} // namespace

const char* str_skip_blank(const char* text) {
    if (!text) return nullptr;
    while (*text == ' ' || *text == '\t') text++;
    return text;
}

// A token too long for out is still walked to its end, so the returned position lies behind the
// whole token and not behind the part that was kept.
const char* str_get_token(const char* text, char* out, size_t cap) {
    if (!text) return nullptr;
    size_t n = 0;
    const char* p = text;
    auto put = [&](char c) {
        // Leaves room for the NUL: with cap 4, three bytes are stored.
        if (n + 1 < cap) out[n++] = c;
    };
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
        // Takes a double-byte character as a pair, so its second byte is not tested as a
        // separator. The test of p[1] keeps a lone lead byte at the end from stepping over the
        // NUL.
        if (static_cast<unsigned char>(*p) >= 0x80 && p[1]) put(*p++);
        put(*p++);
    }
    if (cap) out[n] = 0;
    return p == text ? nullptr : p;
}

// Drops everything mounted before, so older set handles and lookup results no longer hold. If the
// allocation fails, sets stays null, mounting returns -1 and lookups find nothing.
void cls_filectrl_init() {
    release_all();
    sets = static_cast<CLS_FILECTRL*>(mem_alloc(sizeof(CLS_FILECTRL) * kSetCount, "cls_filectrl"));
    if (sets) std::memset(sets, 0, sizeof(CLS_FILECTRL) * kSetCount);
}

int cls_filectrl_open_boot() {
    if (!sets) return -1;
    int s = 0;
    while (s < kSetCount && sets[s].used) s++;
    if (s == kSetCount) return -1;
    CLS_FILECTRL& set = sets[s];
    set.used = 1;
    set.index = s;

    plat::File list;
    // The boot list and the archives lie in the game folder, like every file of the game.
    if (!list.open_read(game_path("QX_BOOT.DAT"))) return -1;
    // Archives are collected here first because the set's two arrays are allocated once, at their
    // final size, after the whole list has been read.
    std::vector<CLS_FILECTRL_FILE> mounted;
    LineReader lines(list);
    char line[kLineLimit];
    uint64_t total = 0;
    while (lines.next(line)) {
        char name[kLineLimit];
        // Blank lines are skipped, and whatever follows the first token on a line is ignored.
        if (!str_get_token(str_skip_blank(line), name, sizeof(name))) continue;
        std::printf("<<%s>>\n", plat::cp932_to_utf8(name).c_str());
        CLS_FILECTRL_FILE rec;
        bool opened = false;
        if (mounted.size() < kArchivesPerSet && mount_archive(name, &rec, &opened)) {
            // An archive that does not fit is passed over and the list goes on. With 1,040,000
            // entries mounted, one of 10,000 would pass the limit of 1,048,576 and is refused,
            // while a later one of 8,000 still fits.
            if (total + rec.entry_count <= kLabelCapacity) {
                total += rec.entry_count;
                // Equals the position in set.files after the copy; entry_of relies on this when it
                // follows a label's archive number.
                rec.index = static_cast<int32_t>(mounted.size());
                mounted.push_back(rec);
                continue;
            }
            log_txt_printf("archive refused: %s (label table full)\n", name);
            // No set owns these blocks yet, so release_all would not find them.
            mem_free(rec.header);
            mem_free(rec.table);
        }
        if (!opened) std::printf("err:%s\n", plat::cp932_to_utf8(name).c_str());
    }
    list.close();
    std::fflush(stdout);

    set.files = static_cast<CLS_FILECTRL_FILE*>(
        mem_alloc(static_cast<uint32_t>(sizeof(CLS_FILECTRL_FILE) * mounted.size()), "CLS_FILECTRL_FILE_filemax"));
    set.labels = static_cast<CLS_FILECTRL_LABEL*>(
        mem_alloc(static_cast<uint32_t>(sizeof(CLS_FILECTRL_LABEL) * total), "CLS_FILECTRL_LABEL"));
    if (!set.files || !set.labels) {
        // Frees the tables of the mounted archives, which the set has not taken over. If one of
        // the two arrays was allocated, it stays in the set until release_all frees it.
        for (CLS_FILECTRL_FILE& rec : mounted) {
            mem_free(rec.header);
            mem_free(rec.table);
        }
        return -1;
    }
    // From here on the set owns the headers and tables; the vector only drops its copies of the
    // pointers.
    if (!mounted.empty()) std::memcpy(set.files, mounted.data(), sizeof(CLS_FILECTRL_FILE) * mounted.size());
    std::memset(set.labels, 0, sizeof(CLS_FILECTRL_LABEL) * total);
    set.file_count = static_cast<int32_t>(mounted.size());
    set.total = static_cast<uint32_t>(total);
    set.label_count = 0;
    // Goes through the archives in list order and their entries in table order, so a label in a
    // later archive replaces the same label in an earlier one.
    for (int a = 0; a < set.file_count; a++)
        for (uint32_t i = 0; i < set.files[a].entry_count; i++) add_label(s, set.files[a], i);
    return s;
}

int cls_filectrl_lookup(const char* label, CLS_FILECTRL_FIND* result) {
    if (result) *result = CLS_FILECTRL_FIND{};
    if (!label || !sets) return 0;
    // Looks at no more than 39 bytes, enough to tell that a label is too long without reading an
    // endless one.
    size_t len = strnlen(label, kArchiveLabelMax + 1);
    if (len > static_cast<size_t>(kArchiveLabelMax)) {
        trace("%s のラベルが長すぎます。MAX=%d\n", label, kArchiveLabelMax);
        return 0;
    }
    auto it = live_labels.find(std::string(label, len));
    // Only calls that ask for a result log a miss, so cls_filectrl_exists can probe for a label
    // without a line in the log.
    if (it == live_labels.end()) {
        // A load of a missing label gives nothing; the player's log names the label once.
        if (result && missing_named.insert(std::string(label, len)).second)
            log_txt_printf("ファイル_DATA:%s のラベルが見つかりません。\n", label);
        return 0;
    }
    if (result) {
        result->set = it->second.first;
        result->label = static_cast<int32_t>(it->second.second);
        result->archive = sets[it->second.first].labels[it->second.second].archive;
        // Copies no NUL: the name ends properly because the result was cleared above and len is at
        // most 38, one less than the field holds.
        std::memcpy(result->name, label, len);
    }
    return 1;
}

int cls_filectrl_exists(const char* label) {
    return cls_filectrl_lookup(label, nullptr);
}

// For a link this opens both the archive and the outside file. 0 also stands for a link that
// cannot be followed and for data that is really empty.
uint32_t cls_filectrl_size(const char* label) {
    CLS_FILECTRL_FIND f;
    if (!cls_filectrl_lookup(label, &f)) return 0;
    Found e = entry_of(f);
    if (e.entry[OFF_ARCHIVE_ENTRY_KIND] != ARCHIVE_KIND_LINK) return plat::rd_u32(e.entry, OFF_ARCHIVE_ENTRY_SIZE);
    plat::File archive, target;
    uint32_t size = 0;
    if (!archive.open_read(game_path(e.file->name)) || !open_link(archive, e, f.name, &target, &size)) return 0;
    return size;
}

void* cls_filectrl_load_into(const char* label, void* buffer) {
    CLS_FILECTRL_FIND f;
    // A null buffer is refused here because load_found would take it as a request to allocate.
    if (!buffer || !cls_filectrl_lookup(label, &f)) return nullptr;
    return load_found(f, buffer);
}

void* cls_filectrl_load(const char* label) {
    CLS_FILECTRL_FIND f;
    if (!cls_filectrl_lookup(label, &f)) return nullptr;
    return load_found(f, nullptr);
}

void* cls_filectrl_load_data(const char* label) {
    return cls_filectrl_load(label);
}

void* cls_filectrl_load_tex(const char* label) {
    // Set before the load, and so also when the label turns out to be missing.
    frame_resync = 10;
    return cls_filectrl_load(label);
}
