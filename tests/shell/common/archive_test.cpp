// The archives of the boot list and their labels: mounting, the label rules, link entries, sizes and loads, and
// damaged archives refused with a logged reason.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "archive_bytes.hpp"
#include "game_folder.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "platform/text.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

// Builds small archives and boot lists in a temporary game folder, mounts them and reads their
// labels back through the lookup, size and load calls. The mounted sets, the log switch and the
// memory registry are global, so mount() resets the sets before opening and the fixture puts the
// switch and the sets back afterwards. Damage is made by changing the bytes of a good archive or
// link before it is written; a refusal is then seen both in what the calls return and in the
// reason found in LOG.TXT. The last test needs no folder and checks the text helpers that split a
// line into a first word and its rest.
const std::string kLabel38(38, 'L');

// The length comes from the iterators, so NUL bytes inside the data stay in the string.
std::string text(const std::vector<unsigned char>& v) {
    return std::string(v.begin(), v.end());
}

// Mounts a fresh set from the folder's QX_BOOT.DAT; the standard output of the mount is kept.
int mount(std::string* out = nullptr) {
    // Without this reset the set numbers would go on counting from earlier mounts, and the tests
    // expect 0 here.
    cls_filectrl_init();
    // The capture is ended before returning, since GoogleTest allows only one capture of the
    // standard output at a time.
    testing::internal::CaptureStdout();
    int set = cls_filectrl_open_boot();
    std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return set;
}

// Finds the record of a live allocation by its address. Slots not in use are passed over even if
// they still hold the same pointer; null means the address is not registered.
const MEM_ENTRY* registry_entry(const void* p) {
    const MEM_ENTRY* t = mem_registry_table();
    for (int i = 0; i < kMemEntryCount; i++)
        if (t[i].used && t[i].ptr == p) return &t[i];
    return nullptr;
}

// The folder is a member, so it still exists while TearDown releases the sets and goes only when
// the fixture is destroyed.
class ArchiveTest : public testing::Test {
protected:
    void SetUp() override { plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1); }
    void TearDown() override {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0);
        cls_filectrl_init();
    }
    std::string log() const { return text(g.read("LOG.TXT")); }
    TempGameFolder g;
};

TEST_F(ArchiveTest, TwoArchivesThroughABootList) {
    // The last value starts with a NUL, so its length 4 is given; a plain literal would end up
    // empty.
    g.write("QX_A.DAT", archive_bytes({{"CID_ONE", "one"},
                                       {"SHARED", "from A"},
                                       {"DUP", "first"},
                                       {"DUP", "second"},
                                       {kLabel38, "long label"},
                                       {"AONLY", std::string("\0\x01\x02\xff", 4)}}));
    g.write("QX_B.DAT", archive_bytes({{"CID_TWO", "two"},
                                       {"SHARED", "from B"},
                                       {"LINK", link_bytes("links\\Outside.bin"), ARCHIVE_KIND_LINK},
                                       {"LINK_SJIS", link_bytes("ソ表.bin"), ARCHIVE_KIND_LINK},
                                       {"LINK_GONE", link_bytes("nothing.bin"), ARCHIVE_KIND_LINK}}));
    // The link says links\Outside.bin, so loading it has to cope with the backslash and with the
    // different letter case.
    g.write("links/outside.bin", "outside file bytes");
    // In CP932 both characters end in the byte 0x5C, the code of a backslash (83 5C and 95 5C). A
    // path converted byte by byte would be split inside them.
    g.write(plat::cp932_to_utf8("ソ表.bin"), "sjis"); // names on disk are UTF-8
    // Covers blanks and a tab before a name, text behind it, an empty line, a line of blanks only
    // and an archive that does not exist. Only the first word of a line names an archive.
    g.write("QX_BOOT.DAT", "  QX_A.DAT   first archive\r\n\r\n\tMISSING.DAT\r\nQX_B.DAT ; the second\r\n   \r\n");

    std::string printed;
    ASSERT_EQ(mount(&printed), 0);
    EXPECT_EQ(printed, "<<QX_A.DAT>>\n<<MISSING.DAT>>\nerr:MISSING.DAT\n<<QX_B.DAT>>\n");

    EXPECT_EQ(load_text("CID_ONE"), "one");
    EXPECT_EQ(load_text("CID_TWO"), "two");
    EXPECT_EQ(load_text("AONLY"), std::string("\0\x01\x02\xff", 4));
    EXPECT_EQ(load_text("SHARED"), "from B"); // the archive listed later wins
    EXPECT_EQ(load_text("DUP"), "second");    // so does the later entry of one archive
    EXPECT_EQ(load_text("LINK"), "outside file bytes");
    EXPECT_EQ(load_text("LINK_SJIS"), "sjis");
    EXPECT_EQ(load_text(kLabel38.c_str()), "long label");

    // Labels are exact: case, length, a 39th character.
    EXPECT_EQ(cls_filectrl_exists("cid_one"), 0);
    EXPECT_EQ(cls_filectrl_exists("CID_ON"), 0);
    EXPECT_EQ(cls_filectrl_exists((kLabel38 + "L").c_str()), 0);
    EXPECT_EQ(cls_filectrl_exists(""), 0);
    EXPECT_EQ(cls_filectrl_load("NOPE"), nullptr);
    EXPECT_EQ(cls_filectrl_load_data("NOPE"), nullptr);

    // The missing archive took no index: QX_B.DAT is archive 1.
    CLS_FILECTRL_FIND f;
    ASSERT_EQ(cls_filectrl_lookup("SHARED", &f), 1);
    EXPECT_EQ(f.set, 0);
    EXPECT_EQ(f.archive, 1);
    EXPECT_STREQ(f.name, "SHARED");
    ASSERT_EQ(cls_filectrl_lookup("CID_ONE", &f), 1);
    EXPECT_EQ(f.archive, 0);
    // A failed lookup clears the result instead of leaving the previous find in it. The name shows
    // this, as the set was 0 already.
    EXPECT_EQ(cls_filectrl_lookup("NOPE", &f), 0);
    EXPECT_EQ(f.set, 0);
    EXPECT_EQ(f.name[0], 0);

    EXPECT_EQ(cls_filectrl_size("CID_ONE"), 3u);
    EXPECT_EQ(cls_filectrl_size("LINK"), 18u); // the outside file's size
    EXPECT_EQ(cls_filectrl_size("NOPE"), 0u);
    EXPECT_EQ(cls_filectrl_size("LINK_GONE"), 0u);
    EXPECT_EQ(cls_filectrl_load("LINK_GONE"), nullptr);

    // Into the caller's buffer: exactly the label's bytes, nothing behind them.
    char buf[24];
    // The filler makes an extra byte visible: the file has 18 bytes, so the 19th character
    // compared below must still be '#'.
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(cls_filectrl_load_into("LINK", buf), buf);
    EXPECT_EQ(std::string(buf, 19), "outside file bytes#");
    std::memset(buf, '#', sizeof(buf));
    EXPECT_EQ(cls_filectrl_load_into("SHARED", buf), buf);
    EXPECT_EQ(std::string(buf, 7), "from B#");
    EXPECT_EQ(cls_filectrl_load_into("NOPE", buf), nullptr);

    // New allocations are registered under the label (a link's under the fixed tag).
    int before = mem_registry_count();
    void* p = cls_filectrl_load("CID_TWO");
    void* q = cls_filectrl_load("LINK");
    ASSERT_TRUE(p && q);
    EXPECT_EQ(mem_registry_count(), before + 2);
    EXPECT_STREQ(registry_entry(p)->tag, "CID_TWO");
    EXPECT_EQ(registry_entry(p)->size, 3u);
    EXPECT_STREQ(registry_entry(q)->tag, "cls_filectrl_fileload_fileid_n");
    mem_free(p);
    mem_free(q);
    EXPECT_EQ(mem_registry_count(), before);

    // Cleared first, so the 10 can only come from the texture load.
    frame_resync = 0;
    p = cls_filectrl_load_tex("CID_ONE");
    EXPECT_EQ(frame_resync, 10);
    mem_free(p);

    // An archive removed after mounting gives nothing, the other one still serves.
    std::filesystem::remove(g.file("QX_A.DAT"));
    // Loading needs the archive file again, while the existence check answers from the labels
    // taken in at mounting. That is why the two disagree from here on.
    EXPECT_EQ(cls_filectrl_load("CID_ONE"), nullptr);
    EXPECT_EQ(cls_filectrl_exists("CID_ONE"), 1);
    EXPECT_EQ(load_text("CID_TWO"), "two");
}

// A label asked for and missing loads as nothing (a picture as no image) and is named in the player's log once,
// however often it is asked for, until the archives are set up again; asking whether it exists names nothing.
TEST_F(ArchiveTest, MissingLabelsAreNamedOnceInTheLog) {
    g.write("QX_A.DAT", archive_bytes({{"CID_ONE", "one"}}));
    g.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
    // Counts whole log lines for one label. The search includes the line end and steps past each
    // match; a log not yet written counts as no lines.
    auto lines_naming = [&](const std::string& label) {
        int n = 0;
        const std::string whole = "ファイル_DATA:" + label + " のラベルが見つかりません。";
        std::string all = g.exists("LOG.TXT") ? log() : "";
        for (size_t at = 0; (at = all.find(whole + "\n", at)) != std::string::npos; at += whole.size()) n++;
        return n;
    };
    ASSERT_EQ(mount(), 0);
    EXPECT_EQ(cls_filectrl_exists("CID_GONE"), 0);
    EXPECT_EQ(lines_naming("CID_GONE"), 0);
    // With the picture and the size below, this makes five requests for the same label, which must
    // leave a single line.
    for (int i = 0; i < 3; i++) EXPECT_EQ(cls_filectrl_load("CID_GONE"), nullptr);
    EXPECT_EQ(tex_load("CID_GONE"), nullptr);
    EXPECT_EQ(cls_filectrl_size("CID_GONE"), 0u);
    EXPECT_EQ(cls_filectrl_load("DID_GONE"), nullptr);
    EXPECT_EQ(load_text("CID_ONE"), "one");
    EXPECT_EQ(lines_naming("CID_GONE"), 1);
    EXPECT_EQ(lines_naming("DID_GONE"), 1);
    EXPECT_EQ(lines_naming("CID_ONE"), 0);
    // Mounting again forgets which labels were named but keeps the log, so the next request adds a
    // second line to the first.
    ASSERT_EQ(mount(), 0);
    EXPECT_EQ(tex_load("CID_GONE"), nullptr);
    EXPECT_EQ(lines_naming("CID_GONE"), 2);
}

TEST_F(ArchiveTest, SetsFillUpAndAMissingBootListGivesNone) {
    cls_filectrl_init();
    EXPECT_EQ(cls_filectrl_open_boot(), -1); // no boot list
    g.write("QX_BOOT.DAT", "QX_A.DAT\n");
    g.write("QX_A.DAT", archive_bytes({{"X", "x"}}));
    // Starts at 1 because the failed attempt above has used up number 0. Sets 1 to 31 then fill
    // the remaining places, and the next attempt gets -1.
    for (int s = 1; s < 32; s++) EXPECT_EQ(cls_filectrl_open_boot(), s);
    EXPECT_EQ(cls_filectrl_open_boot(), -1);
    EXPECT_EQ(load_text("X"), "x"); // defined by the last set, the earlier records blanked
    CLS_FILECTRL_FIND f;
    ASSERT_EQ(cls_filectrl_lookup("X", &f), 1);
    EXPECT_EQ(f.set, 31);
}

TEST_F(ArchiveTest, AnEmptyArchiveMounts) {
    g.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
    // A header with zero entries is a valid archive, not a damaged one.
    g.write("QX_A.DAT", archive_bytes({}));
    EXPECT_EQ(mount(), 0);
    EXPECT_EQ(cls_filectrl_exists("X"), 0);
}

// The four bytes at off must lie inside v; nothing is checked or grown here.
void put_u32(std::vector<unsigned char>& v, size_t off, uint32_t x) {
    plat::wr_u32(v.data(), off, x);
}
// Offset of entry i, counted from a table that starts right behind the header; entry(1) is OTHER
// in the test below.
size_t entry(size_t i) {
    return SIZE_ARCHIVE_HEADER + i * SIZE_ARCHIVE_ENTRY;
}

TEST_F(ArchiveTest, DamagedArchivesAreRefused) {
    const std::vector<ArcEntry> two = {{"GOOD", "good"}, {"OTHER", "other"}};
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*damage)(std::vector<unsigned char>&);
        const char* reason;
        bool whole; // the whole archive is refused, else only the entry OTHER
    };
    const Case cases[] = {
        {"count past the end", [](auto& v) { put_u32(v, OFF_ARCHIVE_ENTRY_COUNT, 3); }, "entry table past the end",
         true},
        {"huge count", [](auto& v) { put_u32(v, OFF_ARCHIVE_ENTRY_COUNT, 0xFFFFFFFF); }, "entry count", true},
        {"table offset past the end", [](auto& v) { put_u32(v, OFF_ARCHIVE_TABLE_OFFSET, 0xFFFFFFF0); },
         "entry table past the end", true},
        {"shorter than the header", [](auto& v) { v.resize(40); }, "shorter than its header", true},
        {"data past the end", [](auto& v) { put_u32(v, entry(1) + OFF_ARCHIVE_ENTRY_SIZE, 1000); }, "data past the end",
         false},
        {"offset and size wrap around",
         [](auto& v) {
             // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks like an end inside the
             // file. The check must not rely on that sum.
             put_u32(v, entry(1) + OFF_ARCHIVE_ENTRY_OFFSET, 0xFFFFFFF0);
             put_u32(v, entry(1) + OFF_ARCHIVE_ENTRY_SIZE, 0x20);
         },
         "data past the end", false},
        {"label without NUL",
         [](auto& v) {
             // Fills the whole label field, leaving no room for the closing NUL.
             for (size_t k = 0; k < SIZE_ARCHIVE_ENTRY_LABEL; k++) v[entry(1) + k] = 'O';
         },
         "label without NUL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the reasons logged by earlier cases out of the search
        // at the end.
        TempGameFolder folder;
        std::vector<unsigned char> bad = archive_bytes(two);
        c.damage(bad);
        folder.write("QX_BAD.DAT", bad);
        // The good archive is listed second to show that a refusal does not stop the rest of the
        // boot list.
        folder.write("QX_OK.DAT", archive_bytes({{"FINE", "fine"}}));
        folder.write("QX_BOOT.DAT", "QX_BAD.DAT\r\nQX_OK.DAT\r\n");
        std::string printed;
        ASSERT_EQ(mount(&printed), 0);
        EXPECT_EQ(load_text("FINE"), "fine");
        EXPECT_EQ(cls_filectrl_exists("OTHER"), 0);
        // Asks for the very label the last case wrote, which would be found if the field were
        // accepted without its NUL.
        EXPECT_EQ(cls_filectrl_exists(std::string(SIZE_ARCHIVE_ENTRY_LABEL, 'O').c_str()), 0);
        EXPECT_EQ(load_text("GOOD"), c.whole ? "<null>" : "good");
        CLS_FILECTRL_FIND f;
        ASSERT_EQ(cls_filectrl_lookup("FINE", &f), 1);
        // A refused archive takes no index, so QX_OK.DAT becomes 0. With only an entry refused,
        // the damaged archive keeps 0 and QX_OK.DAT gets 1.
        EXPECT_EQ(f.archive, c.whole ? 0 : 1);
        EXPECT_NE(text(folder.read("LOG.TXT")).find(c.reason), std::string::npos) << text(folder.read("LOG.TXT"));
    }
}

TEST_F(ArchiveTest, DamagedLinksAreRefused) {
    std::string no_nul = link_bytes("outside.bin");
    // Drops the closing NUL, so the path runs up to the end of the data.
    no_nul.pop_back();
    struct Case {
        const char* name;
        std::string data;
        const char* reason;
    };
    // Offsets are tried at and beyond the limit: one equal to the data's size, 38, is already
    // outside. The path cases must be refused for their form, including sub/../../outside.bin,
    // which enters a folder but then climbs one step too many.
    const Case cases[] = {
        {"too short", std::string(10, '\0'), "link data too short"},
        {"first offset outside", link_bytes("outside.bin", 1000), "link offset outside the data"},
        {"first offset at the very end", link_bytes("outside.bin", 38), "link offset outside the data"},
        {"second offset outside", link_bytes("outside.bin", 24, 5000), "link path outside the data"},
        {"path without NUL", no_nul, "link path outside the data"},
        {"absolute path", link_bytes("/etc/hostname"), "outside the game folder"},
        {"parent step", link_bytes("..\\outside.bin"), "outside the game folder"},
        {"parent step inside", link_bytes("sub/../../outside.bin"), "outside the game folder"},
        {"drive", link_bytes("C:outside.bin"), "outside the game folder"},
        {"empty path", link_bytes(""), "outside the game folder"},
        {"path behind the first 1,024 bytes", link_bytes("outside.bin", 24, 1100, 1100), "link path outside the data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder folder;
        // The folder and the file below really exist, so a path through them is not refused merely
        // because something is missing.
        std::filesystem::create_directories(folder.file("sub"));
        folder.write("outside.bin", "outside");
        folder.write("QX_A.DAT", archive_bytes({{"LINK", c.data, ARCHIVE_KIND_LINK}}));
        folder.write("QX_BOOT.DAT", "QX_A.DAT\r\n");
        ASSERT_EQ(mount(), 0);
        EXPECT_EQ(cls_filectrl_size("LINK"), 0u);
        EXPECT_EQ(cls_filectrl_load("LINK"), nullptr);
        // Large enough for the 7 bytes of "outside", should a link be followed after all.
        char buf[8];
        EXPECT_EQ(cls_filectrl_load_into("LINK", buf), nullptr);
        EXPECT_NE(text(folder.read("LOG.TXT")).find(c.reason), std::string::npos) << text(folder.read("LOG.TXT"));
    }
}

TEST(BootListText, SkipBlankAndTokens) {
    EXPECT_EQ(str_skip_blank(nullptr), nullptr);
    EXPECT_STREQ(str_skip_blank(" \t x y"), "x y");
    EXPECT_STREQ(str_skip_blank("\xe0x"), "\xe0x"); // a high byte stops it

    struct Case {
        const char* in;
        const char* token; // null: no token
        const char* rest;
    };
    // The rest begins at the character that ended the token, so blanks and line ends are still in
    // it. A line with no token gives null instead of an empty one.
    const Case cases[] = {
        {"QX_BASE.DAT\r\n", "QX_BASE.DAT", "\r\n"},
        {"QX_BASE.DAT\n", "QX_BASE.DAT", "\n"},
        {"A.DAT ; comment", "A.DAT", " ; comment"},
        {"A.DAT\tB.DAT", "A.DAT", "\tB.DAT"},
        {"\r\n", nullptr, nullptr},
        {"", nullptr, nullptr},
        // The second byte of a double-byte character is never taken for a blank or a line end.
        {"\x83\x20Z.DAT x", "\x83\x20Z.DAT", " x"},
        {"ソ.DAT", "ソ.DAT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        char out[64];
        const char* rest = str_get_token(c.in, out, sizeof(out));
        if (!c.token) {
            EXPECT_EQ(rest, nullptr);
            continue;
        }
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(out, c.token);
        EXPECT_STREQ(rest, c.rest);
    }
    // A null text is answered before the output buffer is needed, so a null buffer of size 0 is
    // fine here.
    EXPECT_EQ(str_get_token(nullptr, nullptr, 0), nullptr);
    char small[4];
    // A token too long for the buffer is cut to 3 characters and a NUL, but the rest still starts
    // behind the whole word. Otherwise "DEFG" would be read as the next token.
    EXPECT_STREQ(str_get_token("ABCDEFG rest", small, sizeof(small)), " rest");
    EXPECT_STREQ(small, "ABC");
}

} // namespace
