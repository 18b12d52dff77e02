// Whole-file replacement under a kill: a save killed at any moment leaves the old or the new file, never a mix; it
// leaves at most its one temporary file, which the next save reuses and the next start removes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "answered_dialogs.hpp"
#include "fake_clock.hpp"
#include "game_folder.hpp"
#include "platform/bytes.hpp"
#include "platform/fs_test.hpp"
#include "platform/text.hpp"
#include "recorded_boxes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/main/boot.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// Every name in the folder but the listed ones.
std::vector<std::string> others(const std::string& dir, const std::vector<std::string>& known) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
    }
    return out;
}

// Two system records that differ only in their music volume, as the game would write them.
Bytes record_with_volume(uint32_t volume) {
    TempGameFolder fresh;
    sys_save_load();
    Bytes b = fresh.read("QX_SYS.SAV");
    plat::wr_u32(b.data(), OFF_SYS_SAVE_BGM_VOLUME, volume);
    return b;
}

TEST(FileReplace, AKilledSaveLeavesTheOldOrTheNewFileAndTheStartRemovesWhatIsLeft) {
    const Bytes first = record_with_volume(3), second = record_with_volume(4);
    TempGameFolder g;
    g.write("QX_SYS.SAV", first);
    g.write("SAV/QX_001.SAV", "slot");
    uint32_t seed = 20240601;
    for (int round = 0; round < 24; round++) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves the two records by turns until it is killed.
            for (int i = 0;; i++) {
                const Bytes& b = i % 2 ? first : second;
                file_save("QX_SYS.SAV", b.data(), static_cast<uint32_t>(b.size()));
            }
        }
        seed = seed * 1103515245u + 12345u;
        usleep((seed >> 8) % 15000); // a moment anywhere in a save or between two
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        Bytes now = g.read("QX_SYS.SAV");
        EXPECT_TRUE(now == first || now == second);
        // Besides the file, at most its one temporary file: every save used the same name.
        std::vector<std::string> left = others(g.path(), {"QX_SYS.SAV", "SAV"});
        EXPECT_LE(left.size(), 1u);
        if (!left.empty()) {
            EXPECT_EQ(left[0], ".QX_SYS.SAV.qxpart");
        }
    }

    // What a crash left beside any file of the game, as the next start finds it.
    g.write(".QX_SYS.SAV.qxpart", "half a record");
    g.write("SAV/.QX_001.SAV.qxpart", std::string(1000, 'x'));
    g.write("SAV/.kept", "not ours");
    std::string places = make_temp_dir("qxplaces");
    setenv("XDG_CONFIG_HOME", places.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", places.c_str(), 1);
    plat::module_path_override(plat::utf8_to_cp932(g.file("QX")));
    {
        FakeClock clock;
        RecordedBoxes boxes;
        AnsweredDialogs cancel(plat::dlg::kIdCancel);
        EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
        EXPECT_TRUE(boxes.boxes.empty()); // the file after the kills is whole: nothing damaged
    }
    plat::module_path_override("");
    std::filesystem::remove_all(places);
    EXPECT_EQ(others(g.path(), {"QX_SYS.SAV", "SAV"}), std::vector<std::string>{});
    EXPECT_EQ(others(g.file("SAV"), {"QX_001.SAV"}), std::vector<std::string>{".kept"});
    // The start took the record it found and wrote it back.
    uint32_t volume = plat::rd_u32(g.read("QX_SYS.SAV").data(), OFF_SYS_SAVE_BGM_VOLUME);
    EXPECT_TRUE(volume == 3 || volume == 4);
}

// A save reuses its temporary file, whatever an earlier run left under that name.
TEST(FileReplace, ASaveTakesThePlaceOfWhateverWasLeftUnderItsTemporaryName) {
    TempGameFolder g;
    FakeClock clock;
    std::filesystem::create_symlink(g.file("elsewhere"), g.file(".A.SAV.qxpart"));
    EXPECT_EQ(file_save("A.SAV", "one", 3), 1);
    EXPECT_FALSE(g.exists("elsewhere")); // a link left there is not followed
    ASSERT_EQ(mkfifo(g.file(".A.SAV.qxpart").c_str(), 0600), 0);
    EXPECT_EQ(file_save("A.SAV", "two", 3), 1); // a pipe left there does not block
    EXPECT_EQ(g.read("A.SAV"), Bytes({'t', 'w', 'o'}));
    // LOG.TXT is written where an earlier test left the system record's log switch on.
    EXPECT_EQ(others(g.path(), {"A.SAV", "LOG.TXT"}), std::vector<std::string>{});
}

} // namespace
