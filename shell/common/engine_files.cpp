/*
 * Finds files by name, loose ones first and then entries of an opened pack, and hands them out as
 * whole blocks or as streams. PackOpen fills a slot with a checked table; FileLoad,
 * FileResolvePath and FileOpen then walk the slots in the same order and end with the bare name.
 * Pack lookups go by the CRC of the upper-cased path, so FileSetRoot must be given the root that
 * the packed paths were built with. Slots and root are shared state behind one lock. Only FileLoad
 * decodes LZSS data; streams deliver the stored bytes.
 */
#include "shell/common/engine_files.hpp"

#include <cstring>
#include <memory>
#include <string>

#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/game_path.hpp"
#include "shell/common/log.hpp"
#include "shell/common/memory.hpp"

namespace {

struct PackSlot {
    char prefix[260];
    char pack_path[260];
    plat::File* pack;
    PACK_ENTRY* table;
    uint32_t count;
};

PackSlot slots[kPackSlotCount];
char root_path[260];

// FileLoad holds this lock while it calls FileLoadPacked, which takes it again, so it has to be
// re-entrant. The local static is built on first use, independent of the start-up order of other
// globals.
plat::CriticalSection& fs_lock() {
    static plat::CriticalSection lock;
    return lock;
}

void bounded_copy(char* dst, size_t cap, const std::string& src) {
    size_t n = src.size() < cap - 1 ? src.size() : cap - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

// Clearing the pointers matters as much as freeing: the lookups take a null pack as an unused
// slot.
void close_slot(PackSlot& s) {
    delete s.pack;
    s.pack = nullptr;
    EngineFree(s.table);
    s.table = nullptr;
    s.count = 0;
}

// Loose paths are relative, so the current directory is set again before they are opened, in case
// something else has moved it. With no game folder known it stays as it is.
void enter_game_folder() {
    if (game_dir[0]) plat::set_current_dir(game_dir);
}

// The pack form of a name: root and name, upper-cased with backslashes.
std::string packed_name(const char* name) {
    std::string joined = std::string(root_path) + name;
    // The copy writes one byte per source byte and a NUL, hence the size plus one; the resize then
    // drops that NUL from the string.
    std::string out(joined.size() + 1, '\0');
    CopyPathUpper(out.data(), joined.c_str());
    out.resize(std::strlen(out.c_str()));
    return out;
}

} // namespace

bool FileLoadLoose(const char* path, uint8_t** data, uint32_t* size) {
    enter_game_folder();
    plat::File f;
    if (!f.open_read(path)) return false;
    uint64_t n = f.size();
    // Keeps the narrowing to 32 bits below lossless.
    if (n > 0xFFFFFFF0u) return false;
    uint8_t* buf = static_cast<uint8_t*>(EngineAlloc(static_cast<uint32_t>(n)));
    if (!buf) return false;
    // A short read counts as failure. The outputs are written only on success, so a caller that
    // tries several places must preset them, as FileLoad does.
    if (f.read(buf, n) != static_cast<int64_t>(n)) {
        EngineFree(buf);
        return false;
    }
    *data = buf;
    *size = static_cast<uint32_t>(n);
    return true;
}

bool FileLoadPacked(int slot, const char* path, uint8_t** data, uint32_t* size) {
    if (slot < 0 || slot >= kPackSlotCount) return false;
    plat::LockGuard guard(fs_lock());
    PackSlot& s = slots[slot];
    uint32_t off, n;
    if (!s.pack || !PackFind(s.table, s.count, path, &off, &n)) return false;
    uint8_t* buf = static_cast<uint8_t*>(EngineAlloc(n));
    if (!buf) return false;
    // All loads from a pack share this one handle and its position, so seek and read must stay
    // together under the lock.
    if (!s.pack->seek(off) || s.pack->read(buf, n) != static_cast<int64_t>(n)) {
        EngineFree(buf);
        return false;
    }
    *data = buf;
    *size = n;
    return true;
}

bool LzssUnpackFile(uint8_t** data, uint32_t* size) {
    uint32_t decoded;
    // Data without a plausible LZSS header is not an error here: the block stays in place and the
    // load succeeds.
    if (!LzssDecodedSize(*data, *size, &decoded)) return true;
    uint8_t* out = static_cast<uint8_t*>(EngineAlloc(decoded));
    // The compressed block is freed whether or not decoding works, so after this call the caller's
    // old pointer must not be used.
    bool ok = out && LzssDecode(*data, *size, out);
    EngineFree(*data);
    if (!ok) {
        EngineFree(out);
        *data = nullptr;
        *size = 0;
        LogRed("　　ファイルのデコードに失敗");
        LogBreak();
        return false;
    }
    *data = out;
    *size = decoded;
    return true;
}

uint32_t Crc32(const void* data, uint32_t length) {
    // Table for the reflected CRC-32, built once on first use. Entry 128 shows the steps: seven
    // plain shifts bring it down to 1, and the eighth gives 0xEDB88320. An empty input yields 0.
    static const auto table = [] {
        std::unique_ptr<uint32_t[]> t(new uint32_t[256]);
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void FileSetRoot(const char* root) {
    plat::LockGuard guard(fs_lock());
    std::string r = root ? root : "";
    // Names are appended directly to the root, so "data" has to become "data\". A null or empty
    // root stays empty.
    if (!r.empty() && r.back() != '\\' && r.back() != '/') r += '\\';
    bounded_copy(root_path, sizeof(root_path), r);
}

// Opens a pack into slot 0, replacing the one there. The name "a/b" gives the pack path "a\b" and
// the prefix "a\b\", so loose files in a folder named like the pack are found before its entries.
// Path and prefix are set before the file is opened and stay set when this returns false.
bool PackOpen(const char* name) {
    plat::LockGuard guard(fs_lock());
    PackSlot& s = slots[0];
    char slashed[260];
    bounded_copy(slashed, sizeof(slashed), name ? name : "");
    std::string prefix(sizeof(slashed), '\0');
    CopyPathSlash(prefix.data(), slashed);
    prefix.resize(std::strlen(prefix.c_str()));
    bounded_copy(s.pack_path, sizeof(s.pack_path), prefix);
    if (!prefix.empty()) prefix += '\\';
    bounded_copy(s.prefix, sizeof(s.prefix), prefix);
    close_slot(s);

    if (!s.pack_path[0]) return false;
    auto f = std::make_unique<plat::File>();
    if (!f->open_read(s.pack_path)) return false;
    uint8_t head[kPackHeaderSize];
    if (f->read(head, sizeof(head)) != static_cast<int64_t>(sizeof(head)) || std::memcmp(head, "PACK", 4) != 0)
        return false;
    uint64_t file_size = f->size();
    uint32_t count = plat::rd_u32(head, 4);
    // The eight header bytes were read, so the subtraction cannot wrap, and the 64-bit product
    // keeps a huge count from passing as a small table.
    if (static_cast<uint64_t>(count) * kPackEntrySize > file_size - kPackHeaderSize) {
        LogRed("PackOpen: entry table past the end of %s", s.pack_path);
        LogBreak();
        return false;
    }
    std::unique_ptr<uint8_t[]> raw(new uint8_t[static_cast<size_t>(count) * kPackEntrySize + 1]);
    if (f->read(raw.get(), static_cast<size_t>(count) * kPackEntrySize) != static_cast<int64_t>(count) * kPackEntrySize)
        return false;
    PACK_ENTRY* table = static_cast<PACK_ENTRY*>(EngineAlloc(count * sizeof(PACK_ENTRY)));
    if (!table) return false;
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* e = raw.get() + static_cast<size_t>(i) * kPackEntrySize;
        PACK_ENTRY& t = table[i];
        std::memcpy(t.path, e, sizeof(t.path));
        // A path that fills all 64 bytes has no terminator of its own.
        t.path[sizeof(t.path) - 1] = 0;
        t.crc = plat::rd_u32(e, 64);
        t.unused = plat::rd_u32(e, 68);
        t.offset = plat::rd_u32(e, 72);
        t.size = plat::rd_u32(e, 76);
        // Offsets count from the start of the pack. The sum is 64-bit because 0xFFFFFFF0 + 0x20
        // would wrap to 0x10 in 32 bits and pass.
        if (static_cast<uint64_t>(t.offset) + t.size > file_size) {
            LogRed("PackOpen: entry %u past the end of %s", i, s.pack_path);
            LogBreak();
            EngineFree(table);
            return false;
        }
    }
    // The slot is filled only after every entry has passed, so a failed open leaves it closed
    // instead of half loaded.
    s.pack = f.release();
    s.table = table;
    s.count = count;
    return true;
}

void PackCloseAll() {
    plat::LockGuard guard(fs_lock());
    for (PackSlot& s : slots) close_slot(s);
}

// Needs the table in ascending CRC order, which PackOpen takes over from the file without sorting.
// The path must already be in packed form, since its bytes are hashed as they stand.
bool PackFind(const PACK_ENTRY* table, uint32_t count, const char* path, uint32_t* offset, uint32_t* size) {
    uint32_t crc = Crc32(path, static_cast<uint32_t>(std::strlen(path)));
    if (count == 0 || !table || crc < table[0].crc || crc > table[count - 1].crc) return false;
    uint32_t low = 0, high = count - 1;
    const PACK_ENTRY* hit = nullptr;
    // Halves the range until at most five entries remain, which the loop below scans one by one.
    // With a span of at least 5, mid lies strictly between the ends, so each pass shrinks the
    // range; for 100 entries the first mid is 49.
    while (high - low >= 5) {
        uint32_t mid = low + (high - low) / 2;
        if (table[mid].crc == crc) {
            hit = &table[mid];
            break;
        }
        if (crc < table[mid].crc)
            high = mid;
        else
            low = mid;
    }
    for (uint32_t i = low; !hit && i <= high; i++)
        if (table[i].crc == crc) hit = &table[i];
    if (!hit) return false;
    *offset = hit->offset;
    *size = hit->size;
    return true;
}

bool FileLoad(const char* name, uint8_t** data, uint32_t* size) {
    plat::LockGuard guard(fs_lock());
    *data = nullptr;
    *size = 0;
    std::string packed = packed_name(name);
    bool hit = false;
    for (PackSlot& s : slots) {
        int slot = static_cast<int>(&s - slots);
        // With the pack "base", the root "data\" and the name "a/b.bin", this tries the loose file
        // "base\data\a/b.bin" and then the pack key "DATA\A\B.BIN", which has no prefix. A slot
        // never opened has an empty prefix and so tries just root and name.
        hit = FileLoadLoose((std::string(s.prefix) + root_path + name).c_str(), data, size) ||
              FileLoadPacked(slot, packed.c_str(), data, size);
        if (hit) break;
    }
    if (!hit) hit = FileLoadLoose(name, data, size);
    return hit && LzssUnpackFile(data, size);
}

// Follows the search order of FileLoad without reading any data. For a pack hit the result is the
// upper-cased key inside the pack, not a path that can be opened on disk.
bool FileResolvePath(char* out, const char* name) {
    plat::LockGuard guard(fs_lock());
    std::string packed = packed_name(name);
    enter_game_folder();
    for (PackSlot& s : slots) {
        std::string loose = std::string(s.prefix) + root_path + name;
        if (plat::path_exists(loose) && !plat::path_is_dir(loose)) {
            bounded_copy(out, 260, loose);
            return true;
        }
        uint32_t off, n;
        if (s.pack && PackFind(s.table, s.count, packed.c_str(), &off, &n)) {
            bounded_copy(out, 260, packed);
            return true;
        }
    }
    if (plat::path_exists(name) && !plat::path_is_dir(name)) {
        bounded_copy(out, 260, name);
        return true;
    }
    return false;
}

ENGINE_FILE* FileOpen(const char* name) {
    plat::LockGuard guard(fs_lock());
    std::string packed = packed_name(name);
    auto rec = std::make_unique<ENGINE_FILE>();
    auto open_loose = [&](const std::string& path) {
        enter_game_folder();
        if (!rec->handle.open_read(path)) return false;
        uint64_t n = rec->handle.size();
        if (n > 0xFFFFFFFFu) return false;
        rec->packed = 0;
        rec->offset = 0;
        rec->size = static_cast<uint32_t>(n);
        char upper[260];
        // CopyPathUpper has no limit of its own, so the path is cut to 259 bytes before it is
        // copied.
        char bounded[260];
        bounded_copy(bounded, sizeof(bounded), path);
        CopyPathUpper(upper, bounded);
        bounded_copy(rec->path, sizeof(rec->path), upper);
        return true;
    };
    bool hit = false;
    for (PackSlot& s : slots) {
        if (open_loose(std::string(s.prefix) + root_path + name)) {
            hit = true;
            break;
        }
        uint32_t off, n;
        // The stream gets its own handle on the pack file, so its position is independent of the
        // slot's handle and it outlives PackCloseAll. The seek puts the first FileRead at the
        // start of the entry.
        if (s.pack && PackFind(s.table, s.count, packed.c_str(), &off, &n) && rec->handle.open_read(s.pack_path) &&
            rec->handle.seek(off)) {
            rec->packed = 1;
            rec->offset = off;
            rec->size = n;
            bounded_copy(rec->path, sizeof(rec->path), s.pack_path);
            hit = true;
            break;
        }
    }
    if (!hit) hit = open_loose(name);
    if (!hit) return nullptr;
    rec->handle.times(&rec->times);
    return rec.release();
}

uint32_t FileRead(ENGINE_FILE* file, uint32_t count, void* buffer) {
    if (!file) return 0;
    // Reading stops at the end of the entry, not of the pack. With offset 1000, size 100 and
    // position 1080, a request for 50 bytes gives 20. A read error returns 0, just like the end.
    uint64_t end = static_cast<uint64_t>(file->offset) + file->size;
    uint64_t pos = file->handle.tell();
    if (pos >= end) return 0;
    uint64_t n = end - pos < count ? end - pos : count;
    int64_t got = file->handle.read(buffer, static_cast<size_t>(n));
    return got < 0 ? 0 : static_cast<uint32_t>(got);
}

void FileClose(ENGINE_FILE* file) {
    if (!file) return;
    // The times noted at open are handed back while the handle is still open.
    file->handle.set_times(file->times);
    delete file;
}

// For a block of 25 bytes, 17 of them stream, a claimed size of up to 153 is accepted. The claimed
// size is stored even when it is rejected.
bool LzssDecodedSize(const uint8_t* in, uint32_t in_size, uint32_t* decoded) {
    if (!in || in_size < 8 || std::memcmp(in, "LZSS", 4) != 0) return false;
    *decoded = plat::rd_u32(in, 4);
    // One flag byte and eight two-byte references give at most 144 bytes from 17: a larger claim is damage.
    return static_cast<uint64_t>(*decoded) <= (static_cast<uint64_t>(in_size) - 8) * 9;
}

bool LzssDecode(const uint8_t* in, uint32_t in_size, uint8_t* out) {
    uint32_t total;
    if (!LzssDecodedSize(in, in_size, &total)) return false;
    return LzssDecodeStream(in + 8, in_size - 8, out, total);
}

// Each flag byte governs eight items, lowest bit first: 1 is a literal byte, 0 a two-byte
// reference into a 4,096-byte ring. Every byte put out also enters the ring, which starts zeroed
// with its write position at 0xFF0. A total of 0 succeeds without reading any input.
bool LzssDecodeStream(const uint8_t* in, uint32_t in_size, uint8_t* out, uint32_t total) {
    uint8_t ring[4096] = {};
    uint32_t r = 0xFF0;
    uint32_t pos = 0;
    uint32_t done = 0;
    while (done < total) {
        if (pos >= in_size) return false;
        uint8_t flags = in[pos++];
        for (int bit = 0; bit < 8 && done < total; bit++) {
            if (flags & (1 << bit)) {
                if (pos >= in_size) return false;
                uint8_t c = in[pos++];
                out[done++] = c;
                ring[r] = c;
                r = (r + 1) & 0xFFF;
            } else {
                if (pos + 1 >= in_size) return false;
                uint8_t b0 = in[pos++];
                uint8_t b1 = in[pos++];
                // The reference holds a 12-bit ring position and a length of 3 to 18. The bytes F0
                // F2 give position 0xFF0 and length 5.
                uint32_t from = b0 | ((b1 & 0xF0u) << 4);
                uint32_t len = (b1 & 0x0Fu) + 3;
                // Must copy byte by byte, because a reference may run into bytes it is itself
                // writing: after one literal, position 0xFF0 with length 5 repeats that literal
                // five times. The test against total keeps a long last reference inside out.
                for (uint32_t k = 0; k < len && done < total; k++) {
                    uint8_t c = ring[(from + k) & 0xFFF];
                    out[done++] = c;
                    ring[r] = c;
                    r = (r + 1) & 0xFFF;
                }
            }
        }
    }
    return true;
}

static void copy_path(char* dst, const char* src, bool upper) {
    while (*src) {
        unsigned char c = static_cast<unsigned char>(*src);
        // The second byte of a pair can equal an ASCII letter or slash: in 0x83 0x61 the 0x61
        // would otherwise be upper-cased to 0x41. The src[1] test keeps a lone lead byte at the
        // end from carrying the copy past the NUL.
        if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE)) && src[1]) {
            *dst++ = *src++;
            *dst++ = *src++;
            continue;
        }
        if (c == '/')
            c = '\\';
        else if (upper && c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        *dst++ = static_cast<char>(c);
        src++;
    }
    *dst = 0;
}

void CopyPathSlash(char* dst, const char* src) {
    copy_path(dst, src, false);
}
void CopyPathUpper(char* dst, const char* src) {
    copy_path(dst, src, true);
}
