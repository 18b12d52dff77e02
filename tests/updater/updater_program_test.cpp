// The built updater program run as a user would start it, unattended: answers from the file named by QX_ANSWERS,
// and without answers and without a screen it ends at once instead of waiting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

#include "game_folder.hpp"
#include "platform/text.hpp"

namespace {

std::string utf8(const char* cp932) {
    return plat::cp932_to_utf8(cp932);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the updater in the temporary folder with the given environment; its exit status, or -1.
int run_updater(const TempGameFolder& tmp, const std::string& env) {
    const char* dir = std::getenv("QX_GAME_DIR");
    if (!dir) return -1;
    std::string cmd = "cd '" + tmp.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME='" +
                      tmp.file("config") + "' " + env + " timeout 60 '" + dir + "/updater' >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void lay_out(const TempGameFolder& tmp) {
    tmp.write("config/qx/keystore", "Software\\TAVOLINSOFT\\QX\tGAMEPATH\tsz\t" + tmp.file("install") + "\n");
    tmp.write("install/QX_BASE.DAT", "old");
    tmp.write("update.ini", "#TITLE \"QX\"\n#REG_T \"QX\"\n#INSTALL_LST\n[BASE]\n#FILE\n[BASE]\nqx_base.dat\n"
                            "sub\\..\\..\\evil.txt\n##\n");
    tmp.write("GAME/qx_base.dat", "new contents");
    tmp.write("answers.txt", "dialog UPDATE\n  press 1\ndialog FILECOPY\nbox ok\nbox ok\n");
}

TEST(UpdaterProgram, RunsUnattendedFromAnAnswersFile) {
    TempGameFolder tmp;
    lay_out(tmp);
    ASSERT_EQ(run_updater(tmp, "QX_ANSWERS='" + tmp.file("answers.txt") + "'"), 0) << read_text(tmp.file("err.txt"));
    EXPECT_EQ(read_text(tmp.file("install/QX_BASE.DAT")), "new contents");
    EXPECT_FALSE(tmp.exists("evil.txt"));
    std::string err = read_text(tmp.file("err.txt"));
    // The transcript on the standard error stream is UTF-8; this file's literals are CP932.
    EXPECT_NE(err.find(utf8("コピーしません。 -> ok")), std::string::npos) << err;
    EXPECT_NE(err.find(utf8("[QXのＵＰＤＡＴＥ] ＵＰＤＡＴＥが完了しました。\n"
                            "コピーできなかったファイル：1個（拒否 1個、失敗 0個） -> ok")),
              std::string::npos)
        << err;
}

TEST(UpdaterProgram, WithoutAnswersOrScreenItEndsAtOnce) {
    TempGameFolder tmp;
    lay_out(tmp);
    ASSERT_EQ(run_updater(tmp, ""), 0);
    EXPECT_EQ(read_text(tmp.file("install/QX_BASE.DAT")), "old"); // the UPDATE dialog answered Cancel

    tmp.write("update.ini", "#REG_T \"OTHER\"\n#TITLE_OLD QX\n");
    ASSERT_EQ(run_updater(tmp, ""), 0);
    EXPECT_NE(read_text(tmp.file("err.txt")).find(utf8("[ＵＰＤＡＴＥの失敗] QXがインストールされていません")),
              std::string::npos);
}

} // namespace
