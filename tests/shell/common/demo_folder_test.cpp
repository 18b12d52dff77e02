// The game folder that the build lays out: its boot list names the four archives, and every label of the demo
// manifests is mounted from them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"
#include "shell/main/boot.hpp"

namespace fs = std::filesystem;

namespace {

// Opens the boot list from inside the built folder, then looks up labels taken from the source
// tree's manifests and compares the loaded bytes with the files kept there. read_text reads in
// binary, so the CR LF pairs of the boot list can be checked. The working directory and game_dir
// are shared by the whole process, so both are reset at the end.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DemoGameFolder, BootListMountsTheFourArchives) {
    const char* dir = std::getenv("QX_GAME_DIR");
    const char* src = std::getenv("QX_SOURCE_DIR");
    ASSERT_TRUE(dir && src) << "run through ctest";
    EXPECT_EQ(read_text(fs::path(dir) / "QX_BOOT.DAT"), "QX_BASE.DAT\r\nQX_CG.DAT\r\nQX_VOI.DAT\r\nQX_ADD.DAT\r\n");

    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
    ASSERT_EQ(chdir(dir), 0);
    std::string cp = plat::utf8_to_cp932(dir);
    snprintf(game_dir, sizeof(game_dir), "%s", cp.c_str());
    cls_filectrl_init();
    testing::internal::CaptureStdout();
    int set = cls_filectrl_open_boot();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(set, 0);
    EXPECT_EQ(printed, "<<QX_BASE.DAT>>\n<<QX_CG.DAT>>\n<<QX_VOI.DAT>>\n<<QX_ADD.DAT>>\n");

    // Every label of every manifest is there; data kept beside the manifests loads byte for byte.
    fs::path manifests = fs::path(src) / "demo" / "archives";
    int labels = 0;
    for (const char* name : {"QX_BASE", "QX_CG", "QX_VOI", "QX_ADD"}) {
        std::istringstream lines(read_text(manifests / (std::string(name) + ".txt")));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string label, kind, file;
            // Blank lines, lines starting with # and lines of fewer than three words are skipped;
            // label[0] is read only once a word was found.
            if (!(words >> label) || label[0] == '#' || !(words >> kind >> file)) continue;
            SCOPED_TRACE(label);
            labels++;
            CLS_FILECTRL_FIND f;
            ASSERT_EQ(cls_filectrl_lookup(label.c_str(), &f), 1);
            // Other labels have no file here to compare with, so the lookup is their whole check.
            if (kind != "data" || !fs::exists(manifests / file)) continue;
            std::string want = read_text(manifests / file);
            EXPECT_EQ(cls_filectrl_size(label.c_str()), want.size());
            void* p = cls_filectrl_load(label.c_str());
            ASSERT_NE(p, nullptr);
            // The explicit length keeps zero bytes inside the data from ending the comparison
            // early.
            EXPECT_EQ(std::string(static_cast<const char*>(p), want.size()), want);
            mem_free(p);
        }
    }
    // A manifest that cannot be opened reads as an empty string and yields no labels; this floor
    // keeps the loop from passing with nothing checked.
    EXPECT_GE(labels, 4);
    cls_filectrl_init();
    game_dir[0] = 0;
    ASSERT_EQ(chdir(cwd), 0);
}

} // namespace
