// Every source file is laid out as the repository's .clang-format says (clang-format --dry-run finds nothing).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "game_folder.hpp"
#include "source_tree.hpp"

namespace fs = std::filesystem;

namespace {

struct FormatRun {
    // Stays -1 until a batch has finished, so an empty file list or a failed popen cannot pass for
    // a clean run.
    int status = -1;
    std::set<std::string> unformatted; // as clang-format names them, relative to the root
    std::string output;
};

FormatRun check_format(const fs::path& root, const std::vector<std::string>& files) {
    FormatRun run;
    constexpr size_t kBatch = 200; // files per run, well inside the command line's limit
    for (size_t at = 0; at < files.size(); at += kBatch) {
        // Running from the root lets the relative names in files resolve, and the messages repeat
        // them in that form.
        std::string cmd = "cd '" + root.string() + "' && clang-format --dry-run --Werror";
        for (size_t i = at; i < files.size() && i < at + kBatch; i++) cmd += " '" + files[i] + "'";
        cmd += " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return run;
        char line[4096];
        while (std::fgets(line, sizeof(line), p)) {
            std::string l = line;
            run.output += l;
            // The text before the first colon is the file name; the set keeps one entry however
            // many faults a file has.
            size_t colon = l.find(':');
            if (colon != std::string::npos && l.find("error: code should be clang-formatted") != std::string::npos)
                run.unformatted.insert(l.substr(0, colon));
        }
        int status = pclose(p);
        status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The shell exits with 127 when it cannot find the command, so further batches would be
        // pointless.
        if (status == 127) {
            run.status = 127; // no clang-format
            return run;
        }
        // The first batch replaces the -1; after that a clean batch leaves an earlier exit code
        // standing: 1 then 0 stays 1.
        if (status != 0 || run.status == -1) run.status = status;
    }
    return run;
}

TEST(Format, EverySourceFileIsFormatted) {
    FormatRun run = check_format(source_root(), source_files(source_root()));
    ASSERT_NE(run.status, 127) << "clang-format is missing (scripts/setup installs it)";
    std::string names;
    for (const std::string& f : run.unformatted) names += "  clang-format -i " + f + "\n";
    EXPECT_TRUE(run.unformatted.empty()) << "files that fail clang-format:\n" << names;
    // Catches a run that failed without printing the message the parser looks for.
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(Format, TheCheckSeesAMisplacedBrace) {
    fs::path root = make_temp_dir("format");
    // The planted files are judged by the repository's own style.
    fs::copy_file(source_root() / ".clang-format", root / ".clang-format");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check runs.
    std::ofstream(root / "good.cpp") << "int twice(int v) {\n    return v * 2;\n}\n";
    std::ofstream(root / "bad.cpp") << "int twice(int v)\n{\n  return v*2;\n}\n";
    FormatRun run = check_format(root, {"bad.cpp", "good.cpp"});
    fs::remove_all(root);
    // good.cpp must be absent, which shows that the check does not flag everything.
    EXPECT_EQ(run.unformatted, std::set<std::string>{"bad.cpp"}) << run.output;
    EXPECT_NE(run.status, 0);
}

} // namespace
