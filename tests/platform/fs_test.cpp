// Windows-style paths on Linux: separators, case, folders, error numbers, whole-file replacement, file times.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "game_folder.hpp"
#include "platform/clock.hpp"
#include "platform/fs.hpp"

namespace {

TEST(Paths, BackslashesAndCaseFindTheFileOnDisk) {
    TempGameFolder g;
    g.write("sav/QX_001.SAV", "slot");
    g.write("bgm/Title.ogg", "ogg");
    // Folder and file name are matched separately and each takes its spelling from disk; a
    // relative path stays relative.
    EXPECT_EQ(plat::native_path("SAV\\Qx_001.sav"), "sav/QX_001.SAV");
    EXPECT_EQ(plat::native_path("BGM\\TITLE.OGG"), "bgm/Title.ogg");
    // A missing last component keeps the name given, under the folder as it is on disk.
    EXPECT_EQ(plat::native_path("Sav\\QX_002.SAV"), "sav/QX_002.SAV");
    EXPECT_EQ(plat::native_path(g.path() + "\\SAV\\qx_001.sav"), g.path() + "/sav/QX_001.SAV");
}

TEST(Paths, ShiftJisNamesBecomeUtf8OnDisk) {
    TempGameFolder g;
    plat::File f;
    // 表 ends in the byte 0x5C: it must not be taken for a separator.
    ASSERT_TRUE(f.create_always("表.TXT"));
    f.close();
    // In Shift-JIS the character is 0x95 0x5C; on disk it must be the three UTF-8 bytes of U+8868.
    EXPECT_TRUE(g.exists("\xE8\xA1\xA8.TXT"));
}

TEST(Paths, AFolderExistsButIsNotAFile) {
    TempGameFolder g;
    ASSERT_TRUE(plat::make_dir("SAV"));
    EXPECT_TRUE(plat::path_exists("sav"));
    EXPECT_TRUE(plat::path_is_dir("sav"));
    plat::File f;
    // Linux itself lets a folder be opened read-only, so a plain open() would succeed here; the
    // caller must get access denied instead.
    EXPECT_FALSE(f.open_read("SAV"));
    EXPECT_EQ(plat::last_error(), plat::kErrAccessDenied);
    EXPECT_FALSE(f.create_replace("SAV"));
    EXPECT_EQ(plat::last_error(), plat::kErrAccessDenied);
}

TEST(Paths, MissingFilesAndFoldersGiveTheirNumbers) {
    TempGameFolder g;
    plat::File f;
    EXPECT_FALSE(f.open_read("NONE.DAT"));
    EXPECT_EQ(plat::last_error(), plat::kErrFileNotFound);
    // A missing folder gives another number than a missing file, so callers can tell the two
    // apart.
    EXPECT_FALSE(f.create_replace("NOFOLDER\\A.DAT"));
    EXPECT_EQ(plat::last_error(), plat::kErrPathNotFound);
    EXPECT_NE(plat::error_text(plat::kErrFileNotFound), nullptr);
    // An unknown number gives null, so the text must be checked before it is used.
    EXPECT_EQ(plat::error_text(999999), nullptr);
}

TEST(Replace, CommitPutsTheNewFileInPlaceAndKeepsNoTemporary) {
    TempGameFolder g;
    g.write("A.DAT", "old");
    plat::File f;
    // The lower-case name must find A.DAT and replace it under its old spelling, not add a second
    // file beside it.
    ASSERT_TRUE(f.create_replace("a.dat"));
    ASSERT_TRUE(f.write("new!", 4));
    ASSERT_TRUE(f.commit());
    auto bytes = g.read("A.DAT");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new!");
    EXPECT_FALSE(g.exists("a.dat"));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(g.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(Replace, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
    TempGameFolder g;
    std::string old(3000, 'o');
    g.write("A.DAT", old);
    // Let the system refuse writes past 1,000 bytes, as a full disk would.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Past the limit the kernel sends SIGXFSZ, which ends the process by default; ignored, the
    // write fails with an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = saved;
    // Only the soft limit drops: without privileges a lowered hard limit could not be raised
    // again.
    low.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &low);
    plat::File f;
    bool opened = f.create_replace("A.DAT");
    std::string data(5000, 'n');
    bool written = opened && f.write(data.data(), data.size());
    // Taken at once, before close() or the restoring calls can change it.
    uint32_t err = plat::last_error();
    f.close();
    // Both settings go back before the first ASSERT, which would return early and leave later
    // tests under the 1,000-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(written);
    EXPECT_EQ(err, plat::kErrDiskFull);
    auto bytes = g.read("A.DAT");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
}

TEST(FileTimes, UnixAndFatConversions) {
    // 2026-03-04 05:06:07 UTC
    int64_t ns = 1772600767LL * 1000000000LL;
    plat::FileTime ft = plat::filetime_from_unix_ns(ns);
    EXPECT_EQ(plat::filetime_to_unix_ns(ft), ns);
    plat::LocalTime t = plat::filetime_to_fields(ft);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 4);
    EXPECT_EQ(t.hour, 5);
    EXPECT_EQ(t.minute, 6);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(t.day_of_week, 3); // a Wednesday
    uint16_t date, time;
    ASSERT_TRUE(plat::filetime_to_fat(ft, &date, &time));
    EXPECT_EQ(date, ((2026 - 1980) << 9) | (3 << 5) | 4);
    // FAT keeps seconds in steps of two, so 7 is stored as 3.
    EXPECT_EQ(time, (5 << 11) | (6 << 5) | 3);
    // The test zone is nine hours east.
    EXPECT_EQ(plat::filetime_to_fields(plat::filetime_to_local(ft)).hour, 14);
    // 1970 lies before 1980, the first year a FAT date can hold.
    EXPECT_FALSE(plat::filetime_to_fat(plat::filetime_from_unix_ns(0), &date, &time));
}

TEST(FileTimes, SetTimesSticks) {
    TempGameFolder g;
    g.write("T.DAT", "x");
    plat::File f;
    ASSERT_TRUE(f.open_read("T.DAT"));
    plat::FileTimes t;
    // The times are read first so that set_times gets the other fields unchanged.
    ASSERT_TRUE(f.times(&t));
    t.last_write = plat::filetime_from_unix_ns(1600000000LL * 1000000000LL);
    ASSERT_TRUE(f.set_times(t));
    plat::FileTimes again;
    ASSERT_TRUE(f.times(&again));
    EXPECT_EQ(again.last_write, t.last_write);
}

} // namespace
