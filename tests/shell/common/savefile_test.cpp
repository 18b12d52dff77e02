// Save slots: paths, the two buffers, writes from the main buffer and reads into the active one, the slot scan
// and the file dates.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "record_fields.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"

namespace {

bool tag_live(const char* tag) {
    const MEM_ENTRY* t = mem_registry_table();
    for (int i = 0; i < kMemEntryCount; i++)
        if (t[i].used && std::strcmp(t[i].tag, tag) == 0) return true;
    return false;
}

// The game's own save block, as the boot state hands it over.
class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        block.reset(new uint8_t[SAVEFILE_BUFFER_SIZE]);
        savefile_reset();
        savefile_init();
        savefile_set_buffer(block.get());
    }
    void TearDown() override { savefile_reset(); }
    TempGameFolder g;
    FakeClock clock;
    std::unique_ptr<uint8_t[]> block;
};

TEST(SaveFilePaths, ThreeDigitsInTheFolderSav) {
    TempGameFolder g;
    savefile_reset();
    savefile_init();
    EXPECT_STREQ(savefile_path(1), "SAV\\QX_001.SAV");
    EXPECT_STREQ(savefile_path(7), "SAV\\QX_007.SAV");
    EXPECT_STREQ(savefile_path(99), "SAV\\QX_099.SAV");
    EXPECT_STREQ(savefile_path(100), "SAV\\QX_100.SAV");
    savefile_reset();
}

TEST(SaveFileDisabled, EveryOperationDoesNothingBeforeInit) {
    TempGameFolder g;
    savefile_reset();
    EXPECT_EQ(savefile_write(1), 0);
    EXPECT_EQ(savefile_read(1), 0);
    EXPECT_EQ(savefile_exists(1), 0);
    EXPECT_EQ(savefile_buffer(), nullptr);
    EXPECT_EQ(savefile_date(1), nullptr);
    savefile_clear_word(0);
    EXPECT_FALSE(g.exists("SAV"));
}

TEST_F(SaveFileTest, InitMakesTheFolderAndTheBufferIsReplaced) {
    EXPECT_TRUE(std::filesystem::is_directory(g.file("SAV")));
    // Neither buffer of its own is made: the game's block came first, and no slot has been looked into.
    EXPECT_FALSE(tag_live("gameflag"));
    EXPECT_FALSE(tag_live("gameflag_w"));
    EXPECT_EQ(savefile_buffer(), block.get());
    EXPECT_EQ(savefile_is_work(), 0);
    savefile_use_work();
    EXPECT_EQ(savefile_is_work(), 1);
    uint8_t* work = savefile_buffer();
    EXPECT_TRUE(tag_live("gameflag_w"));
    EXPECT_NE(work, block.get());
    EXPECT_EQ(savefile_buffer(), work); // made once
    EXPECT_EQ(std::count(work, work + SAVEFILE_BUFFER_SIZE, 0), static_cast<long>(SAVEFILE_BUFFER_SIZE));
    savefile_use_main();
    EXPECT_EQ(savefile_buffer(), block.get());
}

TEST(SaveFileBuffers, MadeAtFirstUseAndAHandedOverBlockIsCleared) {
    TempGameFolder g;
    savefile_reset();
    savefile_init();
    EXPECT_FALSE(tag_live("gameflag"));
    ASSERT_EQ(savefile_write_size(1, 16), 1); // before any block is handed over: a buffer of its own
    EXPECT_TRUE(tag_live("gameflag"));
    EXPECT_EQ(g.read("SAV/QX_001.SAV"), std::vector<unsigned char>(16, 0));
    std::unique_ptr<uint8_t[]> block(new uint8_t[SAVEFILE_BUFFER_SIZE]);
    std::memset(block.get(), 0, SAVEFILE_BUFFER_SIZE);
    for (uint32_t at : {0u, 4095u, 4096u, 1234567u, SAVEFILE_BUFFER_SIZE - 1}) block[at] = 0x5A;
    savefile_set_buffer(block.get());
    EXPECT_FALSE(tag_live("gameflag")); // given back
    EXPECT_EQ(std::count(block.get(), block.get() + SAVEFILE_BUFFER_SIZE, 0), static_cast<long>(SAVEFILE_BUFFER_SIZE));
    savefile_reset();
}

TEST_F(SaveFileTest, WriteFromMainReadThroughWork) {
    for (uint32_t i = 0; i < SAVEFILE_BUFFER_SIZE; i += 4099) block[i] = static_cast<uint8_t>(i / 4099 + 1);
    ASSERT_EQ(savefile_write(3), 1);
    auto file = g.read("SAV/QX_003.SAV");
    ASSERT_EQ(file.size(), SAVEFILE_BUFFER_SIZE);
    EXPECT_RECORD_EQ(kGameParaFields, file, std::span(block.get(), SAVEFILE_BUFFER_SIZE));

    // Into the work buffer: the game's block stays as it was.
    savefile_use_work();
    block[0] = 0xAB;
    ASSERT_EQ(savefile_read(3), 1);
    uint8_t* work = savefile_buffer();
    EXPECT_EQ(block[0], 0xAB);
    std::vector<uint8_t> written(block.get(), block.get() + SAVEFILE_BUFFER_SIZE);
    written[0] = 1;
    EXPECT_RECORD_EQ(kGameParaFields, std::span(work, SAVEFILE_BUFFER_SIZE), written);

    // Writing while the work buffer is active still writes the main buffer; a short write is the first bytes.
    work[5] = 0x55;
    ASSERT_EQ(savefile_write_size(4, 100), 1);
    auto small = g.read("SAV/QX_004.SAV");
    ASSERT_EQ(small.size(), 100u);
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_EQ(small[5], block[5]);

    // A shorter file leaves the rest of the active buffer zero.
    ASSERT_EQ(savefile_read(4), 1);
    EXPECT_EQ(work[0], 0xAB);
    EXPECT_EQ(work[4099], 0);

    savefile_clear_word(0);
    EXPECT_EQ(work[0], 0);
    savefile_clear_word(SAVEFILE_BUFFER_SIZE / 4); // past the end: ignored
}

TEST_F(SaveFileTest, MissingAndUnreadableSlots) {
    RecordedBoxes boxes;
    savefile_use_work();
    std::memset(savefile_buffer(), 0x11, 64);
    EXPECT_EQ(savefile_read(9), 0);
    EXPECT_EQ(savefile_buffer()[0], 0);
    EXPECT_TRUE(boxes.boxes.empty());

    // A slot that exists but cannot be read is reported to the caller, which must not take it for a game.
    std::filesystem::create_directory(g.file("SAV/QX_010.SAV"));
    EXPECT_EQ(savefile_exists(10), 1);
    EXPECT_EQ(savefile_read(10), -1);
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(SaveFileTest, SlotScanSeesTheFilesThatExist) {
    for (int slot : {2, 9, 99}) ASSERT_EQ(savefile_write_size(slot, 16), 1);
    g.write("SAV/qx_050.sav", "other case");
    std::vector<int> found;
    for (int slot = 1; slot <= 99; slot++)
        if (savefile_exists(slot)) found.push_back(slot);
    EXPECT_EQ(found, (std::vector<int>{2, 9, 50, 99}));
}

TEST_F(SaveFileTest, FileDateWords) {
    ASSERT_EQ(savefile_write_size(1, 16), 1);
    struct Case {
        int sec;
        uint8_t expected; // the two-second count doubled, less one; 0 stays 0
    };
    for (Case c : {Case{31, 29}, Case{30, 29}, Case{0, 0}, Case{1, 0}, Case{2, 1}}) {
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 2;
        tm.tm_mday = 4;
        tm.tm_hour = 5;
        tm.tm_min = 6;
        tm.tm_sec = c.sec;
        tm.tm_isdst = -1;
        struct timespec times[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, g.file("SAV/QX_001.SAV").c_str(), times, 0), 0);
        const FILE_DATE* d = savefile_date(1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->year, 2026);
        EXPECT_EQ(d->zero[0] | d->zero[1], 0);
        EXPECT_EQ(d->month, 3);
        EXPECT_EQ(d->day, 4);
        EXPECT_EQ(d->hour, 5);
        EXPECT_EQ(d->minute, 6);
        EXPECT_EQ(d->second, c.expected) << c.sec;
    }
}

} // namespace
