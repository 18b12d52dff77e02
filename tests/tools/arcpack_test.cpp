// The archive packer: what it packs mounts and loads byte for byte; bad manifests are refused and write nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "archive_bytes.hpp"
#include "game_folder.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"

namespace fs = std::filesystem;

namespace {

// The packer is built beside the game folder.
std::string arcpack() {
    // The tool is looked for in the folder that holds the game folder: /b/game leads to
    // /b/tools/arcpack. Without the variable the shell searches PATH.
    const char* dir = std::getenv("QX_GAME_DIR");
    return dir ? (fs::path(dir).parent_path() / "tools" / "arcpack").string() : "arcpack";
}

// The shell splits the arguments at spaces, so the paths in them must hold none. Returns the exit
// code, or -1 when there was no normal exit; error messages are dropped.
int run(const std::string& args) {
    int status = std::system((arcpack() + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Arcpack, PacksAManifestThatMounts) {
    TempGameFolder g;
    g.write("src/one.txt", "first data");
    // The explicit length keeps the leading zero byte, which a plain C string would end at.
    g.write("gen/two.bin", std::string("\0\1\2", 3));
    g.write("linked/target.bin", "linked bytes");
    // Mixes CR LF and LF ends, tabs, a blank line and comments. one.txt lies beside the manifest
    // and two.bin only in the --search folder, while the link's path, written with a backslash,
    // starts from the folder that holds the archive.
    g.write("src/m.txt", "# comment line\r\n"
                         "\r\n"
                         "CID_ONE   data  one.txt   # found beside the manifest\r\n"
                         "DID_TWO\tdata\ttwo.bin\n"
                         "DID_LINK  link  linked\\target.bin\n"
                         "DID_" +
                             std::string(34, 'X') + " data one.txt\n");
    ASSERT_EQ(run(g.file("src/m.txt") + " " + g.file("QX_A.DAT") + " --search " + g.file("gen") + " --depfile " +
                  g.file("a.d")),
              2); // the command word is missing
    ASSERT_EQ(run("pack " + g.file("src/m.txt") + " " + g.file("QX_A.DAT") + " --search " + g.file("gen") +
                  " --depfile " + g.file("a.d")),
              0);
    ASSERT_EQ(run("boot " + g.file("QX_BOOT.DAT") + " QX_A.DAT"), 0);
    auto boot = g.read("QX_BOOT.DAT");
    EXPECT_EQ(std::string(boot.begin(), boot.end()), "QX_A.DAT\r\n");
    // two.bin is the file found through --search, so its name here shows that the dependency file
    // covers searched inputs too.
    auto dep = g.read("a.d");
    EXPECT_NE(std::string(dep.begin(), dep.end()).find("two.bin"), std::string::npos);

    cls_filectrl_init();
    testing::internal::CaptureStdout();
    ASSERT_EQ(cls_filectrl_open_boot(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(load_text("CID_ONE"), "first data");
    EXPECT_EQ(load_text("DID_TWO"), std::string("\0\1\2", 3));
    EXPECT_EQ(load_text("DID_LINK"), "linked bytes");
    // This label has 4 + 34 = 38 characters, the longest accepted: the next test has 39 refused.
    EXPECT_EQ(load_text(("DID_" + std::string(34, 'X')).c_str()), "first data");
    cls_filectrl_init();
}

TEST(Arcpack, RefusesBadManifests) {
    struct Case {
        const char* name;
        std::string line;
    };
    // The two length cases sit one past their limits: 4 + 28 = 32 for a CID_ label and 4 + 35 = 39
    // for a DID_ label.
    const Case cases[] = {
        {"picture label of 32 characters", "CID_" + std::string(28, 'P') + " data one.txt"},
        {"label of 39 characters", "DID_" + std::string(35, 'D') + " data one.txt"},
        {"label given twice", "DID_A data one.txt\nDID_A data one.txt"},
        {"missing data file", "DID_A data none.txt"},
        {"unknown kind", "DID_A blob one.txt"},
        {"missing file word", "DID_A data"},
        {"words behind the file", "DID_A data one.txt more"},
        {"non-ASCII label", "DID_\xe3\x81\x82 data one.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameFolder g;
        g.write("one.txt", "x");
        // A good line comes first, so the missing archive below shows that one bad line refuses
        // the whole manifest, with nothing written for the entries before it.
        g.write("m.txt", "DID_OK data one.txt\n" + c.line + "\n");
        EXPECT_EQ(run("pack " + g.file("m.txt") + " " + g.file("QX_A.DAT")), 1);
        EXPECT_FALSE(g.exists("QX_A.DAT"));
    }
    // The other side of the picture label's limit: 4 + 27 = 31 characters still pack.
    TempGameFolder g;
    g.write("one.txt", "x");
    g.write("m.txt", "CID_" + std::string(27, 'P') + " data one.txt\n");
    EXPECT_EQ(run("pack " + g.file("m.txt") + " " + g.file("QX_A.DAT")), 0);
    EXPECT_TRUE(g.exists("QX_A.DAT"));
}

} // namespace
