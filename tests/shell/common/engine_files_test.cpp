// The engine's file system: CRC, pack lookup, LZSS, loose and packed loads and streams, path copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game_folder.hpp"
#include "pack_bytes.hpp"
#include "platform/bytes.hpp"
#include "shell/common/engine_files.hpp"
#include "shell/common/memory.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes lzss(uint32_t decoded, const Bytes& stream) {
    Bytes b = {'L', 'Z', 'S', 'S', 0, 0, 0, 0};
    plat::wr_u32(b.data(), 4, decoded);
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

std::string decode(const Bytes& in) {
    uint32_t n = 0;
    if (!LzssDecodedSize(in.data(), static_cast<uint32_t>(in.size()), &n)) return "<not lzss>";
    std::string out(n, '?');
    if (!LzssDecode(in.data(), static_cast<uint32_t>(in.size()), reinterpret_cast<uint8_t*>(out.data())))
        return "<failed>";
    return out;
}

std::string load(const char* name) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!FileLoad(name, &data, &size)) return "<none>";
    std::string s(reinterpret_cast<char*>(data), size);
    EngineFree(data);
    return s;
}

TEST(Crc32, CommonVectors) {
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("", 0), 0u);
    EXPECT_EQ(Crc32("BGM\\TITLE.OGG", 13), Crc32(std::string("BGM\\TITLE.OGG").data(), 13));
}

TEST(PackFind, LinearForFewHalvingForMany) {
    for (uint32_t count : {1u, 4u, 5u, 100u}) {
        std::vector<PACK_ENTRY> table(count);
        std::vector<std::string> names;
        for (uint32_t i = 0; i < count; i++) names.push_back("FILE" + std::to_string(i) + ".DAT");
        std::sort(names.begin(), names.end(), [](auto& a, auto& b) {
            return Crc32(a.data(), static_cast<uint32_t>(a.size())) < Crc32(b.data(), static_cast<uint32_t>(b.size()));
        });
        for (uint32_t i = 0; i < count; i++) {
            table[i] = PACK_ENTRY{};
            table[i].crc = Crc32(names[i].data(), static_cast<uint32_t>(names[i].size()));
            table[i].offset = 1000 + i;
            table[i].size = i;
        }
        for (uint32_t i = 0; i < count; i++) {
            uint32_t off = 0, size = 99;
            ASSERT_TRUE(PackFind(table.data(), count, names[i].c_str(), &off, &size)) << count << " " << i;
            EXPECT_EQ(off, 1000 + i);
            EXPECT_EQ(size, i);
        }
        uint32_t off, size;
        EXPECT_FALSE(PackFind(table.data(), count, "MISSING.DAT", &off, &size));
    }
    uint32_t off, size;
    EXPECT_FALSE(PackFind(nullptr, 0, "A", &off, &size));
}

TEST(Lzss, Vectors) {
    // Literal flags, stopping at the decoded size without reading further.
    EXPECT_EQ(decode(lzss(3, {0xFF, 'a', 'b', 'c'})), "abc");
    EXPECT_EQ(decode(lzss(3, {0xFF, 'a', 'b', 'c', 'd', 'e'})), "abc");
    // Ring positions from 4,080 at the start hold zero bytes (not spaces).
    EXPECT_EQ(decode(lzss(4, {0x00, 0xF0, 0xF1})), std::string(4, '\0'));
    // "ab" then a copy from the write start (0xFF0) of 6 bytes that overlaps its own output.
    EXPECT_EQ(decode(lzss(8, {0x03, 'a', 'b', 0xF0, 0xF3})), "abababab");
    // The size ends the decoding inside a copy.
    EXPECT_EQ(decode(lzss(5, {0x03, 'a', 'b', 0xF0, 0xF3})), "ababa");
    EXPECT_EQ(decode({'N', 'O', 'P', 'E', 1, 0, 0, 0, 0}), "<not lzss>");
}

TEST(Lzss, DamagedStreamsAreRefused) {
    EXPECT_EQ(decode(lzss(10, {0xFF, 'a', 'b'})), "<failed>");      // stream ends early
    EXPECT_EQ(decode(lzss(10, {0x00, 0xF0})), "<failed>");          // a reference cut in half
    EXPECT_EQ(decode(lzss(0x7FFFFFFF, {0xFF, 'a'})), "<not lzss>"); // a size the stream cannot hold
    Bytes header_only = {'L', 'Z', 'S', 'S'};
    uint32_t n;
    EXPECT_FALSE(LzssDecodedSize(header_only.data(), 4, &n));
}

TEST(PathCopies, KeepDoubleByteCharactersWhole) {
    char out[64];
    CopyPathUpper(out, "bgm/title.ogg");
    EXPECT_STREQ(out, "BGM\\TITLE.OGG");
    CopyPathSlash(out, "bgm/title.ogg");
    EXPECT_STREQ(out, "bgm\\title.ogg");
    // 表 is 95 5C and ソ is 83 5C; 0x82 0x61 is a full-width letter whose trail byte is 'a'.
    CopyPathUpper(out, "a/表ソ\x82\x61/b");
    EXPECT_STREQ(out, "A\\表ソ\x82\x61\\B");
}

TEST(FileSystem, PackEntriesThenBareLooseFilesAndLzssIsDecoded) {
    TempGameFolder g;
    FileSetRoot("");
    g.write("DATA",
            make_pack(
                {{"A.TXT", {'p', 'a'}}, {"SUB\\B.TXT", {'p', 'b'}}, {"C.TXT", lzss(6, {0x03, 'x', 'y', 0xF0, 0xF1})}}));
    g.write("a.txt", "loose a");
    g.write("D.TXT", lzss(3, {0xFF, '1', '2', '3'}));
    ASSERT_TRUE(PackOpen("DATA"));
    EXPECT_EQ(load("A.TXT"), "pa");     // the pack is searched before the bare name
    EXPECT_EQ(load("sub/b.txt"), "pb"); // pack names are upper-cased with backslashes
    EXPECT_EQ(load("C.TXT"), "xyxyxy"); // packed and compressed
    EXPECT_EQ(load("D.TXT"), "123");    // a loose file of the bare name, compressed
    EXPECT_EQ(load("E.TXT"), "<none>");

    char path[260];
    ASSERT_TRUE(FileResolvePath(path, "sub/b.txt"));
    EXPECT_STREQ(path, "SUB\\B.TXT");
    ASSERT_TRUE(FileResolvePath(path, "D.TXT"));
    EXPECT_STREQ(path, "D.TXT");
    EXPECT_FALSE(FileResolvePath(path, "E.TXT"));
    PackCloseAll();
    EXPECT_EQ(load("sub/b.txt"), "<none>");
    EXPECT_EQ(load("A.TXT"), "loose a");
}

TEST(FileSystem, StreamsStopAtTheEntryEnd) {
    TempGameFolder g;
    FileSetRoot("");
    g.write("PK", make_pack({{"ONE", {'1', '1', '1'}}, {"TWO", {'2', '2', '2', '2'}}}));
    g.write("bgm/song.ogg", "0123456789");
    ASSERT_TRUE(PackOpen("PK"));

    ENGINE_FILE* f = FileOpen("TWO");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->packed, 1);
    char buf[16] = {};
    EXPECT_EQ(FileRead(f, 16, buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "2222");
    EXPECT_EQ(FileRead(f, 16, buf), 0u);
    FileClose(f);

    f = FileOpen("BGM\\SONG.OGG");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->packed, 0);
    EXPECT_STREQ(f->path, "BGM\\SONG.OGG");
    EXPECT_EQ(FileRead(f, 4, buf), 4u);
    EXPECT_EQ(FileRead(f, 16, buf), 6u);
    FileClose(f);
    EXPECT_EQ(FileOpen("NONE"), nullptr);
    PackCloseAll();
}

TEST(FileSystem, DamagedPacksAreRefused) {
    TempGameFolder g;
    Bytes good = make_pack({{"ONE", {'1'}}});
    Bytes count_past_end = good;
    plat::wr_u32(count_past_end.data(), 4, 0x10000000);
    Bytes data_past_end = good;
    plat::wr_u32(data_past_end.data() + 8, 72, 0xFFFFFFF0);
    Bytes short_table = good;
    short_table.resize(40);
    for (auto* pack : {&count_past_end, &data_past_end, &short_table}) {
        g.write("PK", *pack);
        EXPECT_FALSE(PackOpen("PK"));
        EXPECT_EQ(load("ONE"), "<none>");
    }
    g.write("PK", good);
    EXPECT_TRUE(PackOpen("PK"));
    EXPECT_EQ(load("ONE"), "1");
    PackCloseAll();
}

// The three steps of a load, each by its name: a loose file, a pack entry of a slot, and the LZSS unpacking that
// frees both blocks when the stream is damaged.
TEST(FileSystem, TheStepsOfALoad) {
    TempGameFolder g;
    FileSetRoot("");
    g.write("PK", make_pack({{"IN\\PACK.TXT", {'p'}}}));
    g.write("loose.txt", "loose");
    ASSERT_TRUE(PackOpen("PK"));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(FileLoadLoose("loose.txt", &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "loose");
    EngineFree(data);
    EXPECT_FALSE(FileLoadLoose("missing.txt", &data, &size));
    ASSERT_TRUE(FileLoadPacked(0, "IN\\PACK.TXT", &data, &size));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "p");
    EngineFree(data);
    EXPECT_FALSE(FileLoadPacked(0, "in/pack.txt", &data, &size));  // the caller upper-cases and turns slashes
    EXPECT_FALSE(FileLoadPacked(1, "IN\\PACK.TXT", &data, &size)); // slot 1 holds no pack
    EXPECT_FALSE(FileLoadPacked(kPackSlotCount, "IN\\PACK.TXT", &data, &size));
    PackCloseAll();

    struct Case {
        Bytes in;
        bool ok;
        std::string out;
    };
    const Case cases[] = {
        {lzss(3, {0xFF, '1', '2', '3'}), true, "123"},
        {{'p', 'l', 'a', 'i', 'n'}, true, "plain"}, // not LZSS: left as it is
        {lzss(8, {0xFF, '1'}), false, ""},          // the stream ends before the decoded size
    };
    for (const Case& c : cases) {
        data = static_cast<uint8_t*>(EngineAlloc(static_cast<uint32_t>(c.in.size())));
        std::memcpy(data, c.in.data(), c.in.size());
        size = static_cast<uint32_t>(c.in.size());
        EXPECT_EQ(LzssUnpackFile(&data, &size), c.ok);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), data ? size : 0), c.out);
        if (!c.ok) {
            EXPECT_EQ(data, nullptr);
        }
        EngineFree(data);
    }
}

} // namespace
