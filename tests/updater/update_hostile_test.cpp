// The updater over hostile trees: each case lists the whole temporary tree before and after the run and names every
// entry that may change; nothing else may. Pipes never hold the run up, links never bring files in from elsewhere,
// a replaced program stays runnable, a failed copy leaves no empty folder, leftovers of earlier runs go, and names
// reach boxes with their control characters written out. A kill inside a copy is cleaned up at once or at the next
// start.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dialog/scripted.hpp"
#include "recorded_boxes.hpp"
#include "update_tree.hpp"
#include "updater/update_copy_test.hpp"
#include "updater/update_main.hpp"

namespace fs = std::filesystem;

namespace {

using Listing = std::map<std::string, std::string>;
constexpr const char* kGone = "<gone>";

const std::string kHead = "#TITLE \"QX\"\n#TITLE_OLD \"QX\"\n#REG_T \"QX\"\n#INSTALL_LST\n[BASE]\n#FILE\n[BASE]\n";

struct Hostile {
    const char* what;
    std::string list;                                 // update.ini (when the setup does not make it itself)
    std::function<void(const TempGameFolder&)> setup; // the tree before the run
    Listing changes;                                  // entries that change, with their new listing (or kGone)
    std::vector<std::string> box_texts;               // substrings of the boxes, in order
};

std::vector<Hostile> hostile_cases() {
    auto fifo = [](const TempGameFolder& t, const char* rel) {
        fs::create_directories(fs::path(t.file(rel)).parent_path());
        ASSERT_EQ(mkfifo(t.file(rel).c_str(), 0644), 0);
    };
    return {
        {"a source that is a pipe",
         kHead + "pipe.dat\nok.dat\n",
         [=](const TempGameFolder& t) {
             fifo(t, "GAME/pipe.dat");
             t.write("GAME/ok.dat", "ok");
         },
         {{"install/ok.dat", "file 0644 ok"}},
         {"pipe.datはファイルではないので、コピーしません。", "コピーできなかったファイル：1個"}},
        {"a target that is a pipe",
         kHead + "pipe.dat\n",
         [=](const TempGameFolder& t) {
             t.write("GAME/pipe.dat", "data");
             fifo(t, "install/pipe.dat");
         },
         {},
         {"pipe.datはファイルではないので、コピーしません。"}},
        {"the list is a pipe",
         "",
         [=](const TempGameFolder& t) { fifo(t, "update.ini"); },
         {},
         {"がインストールされていません"}},
        {"the key store is a pipe",
         kHead + "a.dat\n",
         [=](const TempGameFolder& t) {
             fs::remove(t.file("config/qx/keystore"));
             fifo(t, "config/qx/keystore");
             t.write("GAME/a.dat", "a");
         },
         {},
         {"QXがインストールされていません"}},
        {"the source folder is a link out of the current folder",
         kHead + "passwd\n",
         [](const TempGameFolder& t) { fs::create_directory_symlink("/etc", t.file("GAME")); },
         {},
         {"passwdはゲームのフォルダの外を指す"}},
        {"a failed copy into a new folder",
         kHead + "newdir\\missing.dat\n",
         [](const TempGameFolder& t) { t.write("GAME/other.dat", "x"); },
         {},
         {"missing.datのファイルコピーができません。"}},
        {"a replaced program keeps its execute bits",
         kHead + "QX\ntool.sh\nreadonly.dat\n",
         [](const TempGameFolder& t) {
             t.write("install/QX", "old program");
             fs::permissions(t.file("install/QX"), fs::perms(0755));
             t.write("GAME/QX", "new program");
             fs::permissions(t.file("GAME/QX"), fs::perms(0644));
             t.write("GAME/tool.sh", "new tool");
             fs::permissions(t.file("GAME/tool.sh"), fs::perms(0755));
             t.write("install/readonly.dat", "old");
             fs::permissions(t.file("install/readonly.dat"), fs::perms(0444));
             t.write("GAME/readonly.dat", "new");
         },
         {{"install/QX", "file 0755 new program"},
          {"install/tool.sh", "file 0755 new tool"},
          {"install/readonly.dat", "file 0644 new"}},
         {"ＵＰＤＡＴＥが完了しました。"}},
        {"leftovers of an earlier run",
         kHead + "a.dat\n",
         [](const TempGameFolder& t) {
             t.write("GAME/a.dat", "a");
             t.write("install/.a.dat.qxupdate", "half");
             t.write("install/data/.b.dat.qxupdate", "half");
             t.write("install/.kept", "not ours");
             t.write("outside/.c.dat.qxupdate", "not in the install folder");
             fs::create_directory_symlink(t.file("outside"), t.file("install/data/out"));
         },
         {{"install/a.dat", "file 0644 a"},
          {"install/.a.dat.qxupdate", kGone},
          {"install/data/.b.dat.qxupdate", kGone}},
         {"ＵＰＤＡＴＥが完了しました。"}},
        {"names with control characters",
         "#TITLE \"Q\x1b]0;owned\x07X\"\n#REG_T \"QX\"\n#INSTALL_LST\n[BASE]\n#FILE\n[BASE]\nred\x1b[31m.dat\n",
         [](const TempGameFolder&) {},
         {},
         {"red\\x1B[31m.dat", "Q\\x1B]0;owned\\x07XのＵＰＤＡＴＥ"}},
    };
}

TEST(UpdateHostile, EachListChangesOnlyWhatItMayAndNothingBlocks) {
    alarm(60); // a run that waits on a pipe ends the test program instead of hanging
    umask(022);
    for (const Hostile& h : hostile_cases()) {
        SCOPED_TRACE(h.what);
        UpdateTree t;
        if (!h.list.empty()) t.tmp.write("update.ini", h.list);
        h.setup(t.tmp);
        const Listing before = tree_listing(t.tmp.path());
        plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1\ndialog FILECOPY\n");
        answers.install();
        RecordedBoxes boxes;
        update_main();

        Listing expected = before;
        for (const auto& [path, entry] : h.changes) {
            if (std::string(entry) == kGone)
                expected.erase(path);
            else
                expected[path] = entry;
        }
        EXPECT_EQ(tree_listing(t.tmp.path()), expected);
        std::string all;
        for (const auto& b : boxes.boxes) {
            all += "[" + b.caption + "] " + b.text + "\n";
            EXPECT_EQ((b.caption + b.text).find_first_of("\x1b\x07"), std::string::npos) << b.text;
        }
        size_t at = 0;
        for (const std::string& want : h.box_texts) {
            at = all.find(want, at);
            EXPECT_NE(at, std::string::npos) << want << "\n" << all;
        }
    }
    alarm(0);
}

// A copy ended by a signal half-way: the handler takes its temporary file along; after a kill, which no handler
// sees, the next start removes it. The old file stays whole either way.
void raise_term() {
    raise(SIGTERM);
}
void raise_kill() {
    raise(SIGKILL);
}

TEST(UpdateHostile, ACopyEndedBySignalLeavesNoTemporaryFile) {
    struct Case {
        int signal;
        void (*hook)();
    } cases[] = {{SIGTERM, raise_term}, {SIGKILL, raise_kill}};
    umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        UpdateTree t;
        t.tmp.write("update.ini", kHead + "big.dat\n");
        t.tmp.write("GAME/big.dat", std::string(300000, 'n')); // several blocks
        t.tmp.write("install/big.dat", "old");
        const Listing before = tree_listing(t.tmp.path());
        plat::dlg::ScriptedAnswers answers("dialog UPDATE\n  press 1\ndialog FILECOPY\n");
        answers.install();
        RecordedBoxes boxes;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            update_copy_test_hook(c.hook);
            update_main();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), c.signal);
        Listing after = tree_listing(t.tmp.path());
        if (c.signal == SIGKILL) {
            EXPECT_EQ(after.count("install/.big.dat.qxupdate"), 1u);
            after.erase("install/.big.dat.qxupdate");
        }
        EXPECT_EQ(after, before);

        // The next run starts by removing what the last one left, then copies.
        update_main();
        Listing expected = before;
        expected["install/big.dat"] = "file 0644 " + std::string(300000, 'n');
        EXPECT_EQ(tree_listing(t.tmp.path()), expected);
    }
}

} // namespace
