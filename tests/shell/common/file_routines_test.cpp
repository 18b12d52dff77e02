// The game-folder file routines: loads, saves with retries, dates, presence. (The log option stays off here:
// the first logged line of the process belongs to the log tests.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/clock.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/main/boot.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

TEST(FileLoad, FindsTheFileWhateverTheCase) {
    TempGameFolder g;
    g.write("sav/QX_001.SAV", "slot one");
    char buf[12];
    std::memset(buf, 0x55, sizeof(buf));
    frame_resync = 0;
    EXPECT_EQ(file_load("SAV\\Qx_001.sav", buf, sizeof(buf)), 1);
    EXPECT_EQ(std::string(buf, 8), "slot one");
    EXPECT_EQ(std::string(buf + 8, 4), std::string(4, '\0')); // a shorter file fills the start
    EXPECT_EQ(frame_resync, 10);
    char small[4];
    EXPECT_EQ(file_load("sav\\qx_001.sav", small, sizeof(small)), 1);
    EXPECT_EQ(std::string(small, 4), "slot");
}

TEST(FileLoad, MissingIsQuietOtherFailuresAreReported) {
    TempGameFolder g;
    RecordedBoxes boxes;
    char buf[8];
    std::memset(buf, 0x55, sizeof(buf));
    EXPECT_EQ(file_load("NONE.SAV", buf, sizeof(buf)), 0);
    EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
    EXPECT_EQ(file_load("NOFOLDER\\NONE.SAV", buf, sizeof(buf)), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    // A folder of that name exists but cannot be read as a file: the caller hears of it.
    g.write("SAV/x", "");
    EXPECT_EQ(file_load("SAV", buf, sizeof(buf)), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    // The box names the file and the cause.
    EXPECT_EQ(boxes.boxes[0].text, std::string(game_dir) + "\\SAV\nアクセスが拒否されました。");
}

TEST(FileSave, WritesWholeAndReplaces) {
    TempGameFolder g;
    FakeClock clock;
    g.write("sav/QX_001.SAV", std::string(100, 'o'));
    EXPECT_EQ(file_save("SAV\\QX_001.SAV", "new", 3), 1);
    EXPECT_EQ(file_save_success, 1);
    auto bytes = g.read("sav/QX_001.SAV");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_FALSE(g.exists("SAV"));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FileSave, TenFailedOpensThenTheBox) {
    TempGameFolder g;
    FakeClock clock;
    RecordedBoxes boxes;
    EXPECT_EQ(file_save("NOFOLDER\\A.SAV", "x", 1), 0);
    EXPECT_EQ(file_save_success, 0);
    EXPECT_EQ(file_save_error, plat::kErrPathNotFound);
    // 120 ms after each of the ten failed opens, and once more for the repair after the fourth.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(11, 120));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes[0].text, std::string(" ") + game_dir + "\\NOFOLDER\\A.SAVのセーブに失敗しました！！");

    // A repair has happened in this run: the next failing save repairs after its first attempt.
    clock.sleeps.clear();
    EXPECT_EQ(file_save("NOFOLDER\\A.SAV", "x", 1), 0);
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(11, 120));
    EXPECT_FALSE(g.exists("NOFOLDER"));
}

TEST(FileSave, NeverWidensPermissions) {
    TempGameFolder g;
    g.write("A.SAV", "old");
    chmod(g.file("A.SAV").c_str(), 0640);
    EXPECT_EQ(file_save("A.SAV", "new", 3), 1);
    struct stat st;
    ASSERT_EQ(stat(g.file("A.SAV").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(FileDate, LocalFatFields) {
    TempGameFolder g;
    g.write("sav/QX_007.SAV", "x");
    struct timespec ts[2];
    // 2026-03-04 05:06:30 UTC is 14:06:30 in the test zone (nine hours east).
    ts[0].tv_sec = ts[1].tv_sec = 1772600790;
    ts[0].tv_nsec = ts[1].tv_nsec = 0;
    utimensat(AT_FDCWD, g.file("sav/QX_007.SAV").c_str(), ts, 0);
    file_date("SAV\\QX_007.SAV");
    const FILE_DATE* d = file_date_fields();
    EXPECT_EQ(d->year, 2026);
    EXPECT_EQ(d->zero[0] | d->zero[1], 0);
    EXPECT_EQ(d->month, 3);
    EXPECT_EQ(d->day, 4);
    EXPECT_EQ(d->hour, 14);
    EXPECT_EQ(d->minute, 6);
    EXPECT_EQ(d->second, 29); // 30 s is 15 two-second steps, shown as 2 x 15 - 1
    ts[0].tv_sec = ts[1].tv_sec = 1772600760;
    utimensat(AT_FDCWD, g.file("sav/QX_007.SAV").c_str(), ts, 0);
    file_date("SAV\\QX_007.SAV");
    EXPECT_EQ(file_date_fields()->second, 0);
}

TEST(FileDate, AMissingFileIsFatal) {
    TempGameFolder g;
    RecordedBoxes boxes(plat::BoxResult::not_shown); // the box cannot appear, so the call returns
    file_date("SAV\\QX_001.SAV");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR in QX.EXE");
    EXPECT_EQ(boxes.boxes[0].text.rfind("ファイルの読み込みに失敗しました > ", 0), 0u);
}

TEST(FileExists, FilesAndFolders) {
    TempGameFolder g;
    g.write("QX_BASE.DAT", "x");
    g.write("sav/x", "");
    EXPECT_EQ(file_exists("qx_base.dat"), 1);
    EXPECT_EQ(file_exists("SAV"), 1);
    EXPECT_EQ(file_exists("QX_CG.DAT"), 0);
}

TEST(DummyFile, SizeOrMarkers) {
    TempGameFolder g;
    EXPECT_EQ(dummy_file_size(), 0u);
    g.write("QX_DUMMY.DAT", "12345");
    EXPECT_EQ(dummy_file_size(), 5u);
    std::filesystem::resize_file(g.file("QX_DUMMY.DAT"), (1ull << 30) + 7); // sparse
    EXPECT_EQ(dummy_file_size(), (1u << 30) + 7);
    std::filesystem::remove(g.file("QX_DUMMY.DAT"));
    std::filesystem::create_directory(g.file("QX_DUMMY.DAT"));
    EXPECT_EQ(dummy_file_size(), 1u); // exists, cannot be opened
}

} // namespace
