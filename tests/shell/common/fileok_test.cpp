// The seen-picture list QX_FILE.SAV: created at start, one write per new label, long labels refused, a full file,
// a file that cannot be read. (Damaged files: damaged_files_test.cpp.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/fileok.hpp"
#include "shell/common/sys_save.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// Drives the list through start, add and find, and judges it by the bytes of QX_FILE.SAV and the
// lines of LOG.TXT. The fixture gives each test a fresh temporary folder and switches logging on,
// since writes are counted from the log. The file is a fixed-size table of 32-byte records, and
// the list ends at the first empty one. Calling fileok_init again stands for the next start of the
// game.
size_t count_of(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) n++;
    return n;
}

class FileOkTest : public testing::Test {
protected:
    void SetUp() override { plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1); }
    // The switch lies in the shared sys_save record, so left on it would make later tests in the
    // same process log too.
    void TearDown() override { plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 0); }
    std::string log() const {
        Bytes b = g.read("LOG.TXT");
        return std::string(b.begin(), b.end());
    }
    // The newline in the pattern counts only lines that end with the file name; the "cannot be
    // read" message has more text after it and is not counted.
    size_t writes() const { return count_of(log(), "QX_FILE.SAV\n"); }
    TempGameFolder g;
    FakeClock clock;
};

TEST_F(FileOkTest, CreatedAtStartAndWrittenOncePerNewLabel) {
    fileok_init();
    EXPECT_EQ(g.read("QX_FILE.SAV"), Bytes(FILEOK_FILE_SIZE, 0));
    EXPECT_EQ(fileok_count(), 0);
    EXPECT_EQ(writes(), 1u);

    fileok_add("CID_EV001");
    fileok_add("CID_EV001");
    // Creating the file was write one and the first add write two; the repeated label adds none.
    EXPECT_EQ(writes(), 2u);
    EXPECT_EQ(fileok_find("CID_EV001"), 1);
    // A label matches only as a whole: neither a shorter beginning nor a longer name is found.
    EXPECT_EQ(fileok_find("CID_EV00"), 0);
    EXPECT_EQ(fileok_find("CID_EV0011"), 0);
    fileok_add("CID_EV002");
    EXPECT_EQ(writes(), 3u);
    EXPECT_EQ(fileok_count(), 2);

    Bytes expected(FILEOK_FILE_SIZE, 0);
    std::memcpy(expected.data(), "CID_EV001", 9);
    std::memcpy(expected.data() + 32, "CID_EV002", 9);
    EXPECT_EQ(g.read("QX_FILE.SAV"), expected);

    fileok_write(); // nothing changed: no write
    EXPECT_EQ(writes(), 3u);

    // The next start finds them again.
    fileok_init();
    EXPECT_EQ(fileok_count(), 2);
    EXPECT_EQ(fileok_find("CID_EV002"), 1);
}

TEST_F(FileOkTest, LabelsOverThirtyOneCharactersAreNotAdded) {
    fileok_init();
    // A 32-byte record holds 31 characters and the closing zero, so 32 characters no longer fit.
    const std::string ok(31, 'A'), too_long(32, 'B');
    fileok_add(too_long.c_str());
    fileok_add("");
    EXPECT_EQ(fileok_find(too_long.c_str()), 0);
    EXPECT_EQ(fileok_count(), 0);
    EXPECT_EQ(writes(), 1u);
    EXPECT_NE(log().find("fileok: label too long, not recorded: " + too_long), std::string::npos);
    fileok_add(ok.c_str());
    EXPECT_EQ(fileok_find(ok.c_str()), 1);
    Bytes file = g.read("QX_FILE.SAV");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data())), ok);
    EXPECT_EQ(file[31], 0);
}

TEST_F(FileOkTest, CountsToTheFirstEmptyRecord) {
    Bytes old(FILEOK_FILE_SIZE, 0);
    std::memcpy(old.data(), "CID_A", 5);
    std::memcpy(old.data() + 32, "CID_B", 5);
    // The fourth record starts at 96, so offset 97 leaves its first byte zero as well.
    std::memcpy(old.data() + 97, "CID", 3); // behind the empty third record: not part of the list
    g.write("QX_FILE.SAV", old);
    fileok_init();
    EXPECT_EQ(fileok_count(), 2);
    EXPECT_EQ(fileok_find("CID_A"), 1);
    EXPECT_EQ(fileok_find("CID_B"), 1);
    EXPECT_EQ(fileok_find("CID"), 0);
    EXPECT_EQ(g.read("QX_FILE.SAV"), old);
    fileok_add("CID_C");
    // The new label takes the first empty record, the third, at 2 x 32 = 64.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g.read("QX_FILE.SAV").data() + 64)), "CID_C");
}

TEST_F(FileOkTest, AFullListTakesNoMore) {
    Bytes full(FILEOK_FILE_SIZE, 0);
    // With every record filled there is no empty one to end the list, so the count has to stop at
    // the table's end.
    for (uint32_t i = 0; i < FILEOK_RECORD_COUNT; i++)
        std::snprintf(reinterpret_cast<char*>(full.data() + i * 32), 32, "CID_%05u", i);
    g.write("QX_FILE.SAV", full);
    fileok_init();
    EXPECT_EQ(fileok_count(), 8192);
    EXPECT_EQ(fileok_find("CID_08191"), 1);
    fileok_add("CID_NEW");
    EXPECT_EQ(fileok_find("CID_NEW"), 0);
    EXPECT_NE(log().find("fileok: list full, not recorded: CID_NEW"), std::string::npos);
    EXPECT_EQ(g.read("QX_FILE.SAV"), full);
}

TEST_F(FileOkTest, AListThatCannotBeReadIsNeverWrittenOver) {
    RecordedBoxes boxes;
    // A folder under that name makes the load fail in another way than a missing file, which would
    // simply be created.
    std::filesystem::create_directory(g.file("QX_FILE.SAV"));
    fileok_init();
    EXPECT_EQ(boxes.boxes.size(), 1u);
    fileok_add("CID_SEEN");
    EXPECT_EQ(fileok_find("CID_SEEN"), 1); // kept for this run
    EXPECT_TRUE(std::filesystem::is_directory(g.file("QX_FILE.SAV")));
    // Not even the write that normally creates the list at start takes place.
    EXPECT_EQ(writes(), 0u);
    EXPECT_NE(log().find("fileok: QX_FILE.SAV cannot be read"), std::string::npos);
}

} // namespace
