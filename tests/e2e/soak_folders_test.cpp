// The soak's folders left by a soak that was killed: the next soak removes them, and nothing of a live run's or of
// anything else's.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "game_folder.hpp"
#include "soak_folders.hpp"

namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The id of a process that has ended.
pid_t ended_process() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// TMPDIR set to the folder for as long as it lives.
class TmpdirAs {
public:
    explicit TmpdirAs(const fs::path& folder) : was_(std::getenv("TMPDIR") != nullptr) {
        if (was_) value_ = std::getenv("TMPDIR");
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TmpdirAs() {
        if (was_)
            setenv("TMPDIR", value_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TmpdirAs(const TmpdirAs&) = delete;
    TmpdirAs& operator=(const TmpdirAs&) = delete;

private:
    bool was_;
    std::string value_;
};

// A soak's folders as it makes them (its places and a game folder, each with what a run writes into it, and the test
// program's own folder it works in), made in the temporary folder by a process that is then killed on the way, as a
// lost session kills a soak.
void make_folders_and_be_killed(const fs::path& temp) {
    const TmpdirAs tmpdir(temp);
    EXPECT_EXIT(
        {
            const std::string test_folder = make_temp_dir("qxtest");
            const std::string places = make_temp_dir(soak_folder_stem("qxrun").c_str());
            const SoakFolderLock places_lock(places);
            note_test_folder(places, test_folder);
            std::ofstream(places + "/QX.ini") << "[window]\n";
            TempGameFolder g(soak_folder_stem("qxgame"));
            const SoakFolderLock g_lock(g.path());
            g.write("SAV/QX_SYS.SAV", "saved");
            raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
}

// The test's own stand-in for the temporary folder, removed whichever way the test ends.
struct OwnTemp {
    const fs::path path = make_temp_dir("qxsoakfolders");
    ~OwnTemp() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

TEST(SoakFoldersDeathTest, AKilledSoaksFoldersGoWhenTheNextStartsAndNothingElseDoes) {
    const OwnTemp own;
    const fs::path& temp = own.path;
    make_folders_and_be_killed(temp);
    const std::set<std::string> killed = names_in(temp);
    ASSERT_EQ(killed.size(), 3u) << "the killed soak's places, game folder and test program's folder";

    // What must stay: a live soak's folder, a folder whose lock is held (its owner lives where its process id cannot
    // be seen), other tests' folders, names that only look like the soak's, and a file and a link by the soak's name.
    const std::string gone = std::to_string(ended_process());
    const fs::path pointed_at = temp / "elsewhere";
    fs::create_directory(pointed_at);
    std::ofstream(pointed_at / "kept") << "kept";
    const std::string live = soak_folder_stem("qxgame") + "Ab12Cd";
    const std::string locked = "qxrun-soak" + gone + "-Zz00Zz";
    struct Kept {
        std::string name;
        enum { folder, file, link } kind;
    } kept[] = {{live, Kept::folder},
                {locked, Kept::folder},
                {"qxrunAb12Cd", Kept::folder},
                {"qxgameAb12Cd", Kept::folder},
                {"qxtestAb12Cd", Kept::folder},
                {"qxgame-soak" + gone + "-Ab12C", Kept::folder},
                {"qxgame-soak" + gone + "-Ab12Cd-1", Kept::folder},
                {"qxgame-soak-" + gone + "-Ab12Cd", Kept::folder},
                {"qxfuzz-soak" + gone + "-Ab12Cd", Kept::folder},
                {"qxgame-soak" + gone + "-Ff11Ff", Kept::file},
                {"qxgame-soak" + gone + "-Ll22Ll", Kept::link}};
    for (const Kept& k : kept) {
        const fs::path p = temp / k.name;
        if (k.kind == Kept::folder) {
            fs::create_directory(p);
            std::ofstream(p / "inside") << "inside";
        } else if (k.kind == Kept::file) {
            std::ofstream(p) << "a file";
        } else {
            fs::create_directory_symlink(pointed_at, p);
        }
    }
    {
        const SoakFolderLock held(temp / locked);
        const std::vector<std::string> removed = remove_soak_leftovers(temp);
        EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()), killed);
    }
    std::set<std::string> left = names_in(temp);
    for (const Kept& k : kept) {
        EXPECT_EQ(left.erase(k.name), 1u) << k.name;
        if (k.kind == Kept::folder) {
            EXPECT_TRUE(fs::exists(temp / k.name / "inside")) << k.name;
        }
    }
    EXPECT_TRUE(fs::exists(pointed_at / "kept"));
    EXPECT_EQ(left, std::set<std::string>{"elsewhere"});

    // Its lock let go, the folder whose process is gone goes too; the test program's folder it notes stays when
    // another folder has taken that name since.
    const std::string test_folder = "qxtestAb12Cd";
    {
        const TmpdirAs tmpdir(temp);
        note_test_folder((temp / locked).string(), temp / test_folder);
    }
    fs::create_directory(temp / "since");
    fs::rename(temp / test_folder, temp / "noted");
    fs::rename(temp / "since", temp / test_folder);
    fs::remove_all(temp / "noted");
    EXPECT_EQ(remove_soak_leftovers(temp), std::vector<std::string>{locked});
    EXPECT_TRUE(fs::exists(temp / test_folder));
}

} // namespace
