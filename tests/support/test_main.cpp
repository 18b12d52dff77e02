// Every test program runs in a temporary folder of its own, so that a file written to the current folder (a game
// file before the game folder is known, say) never lands where the program was started, such as the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game_folder.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::string started_in = std::filesystem::current_path().string();
    std::string own = make_temp_dir("qxtest");
    if (chdir(own.c_str()) != 0) return 1;
    int result = RUN_ALL_TESTS();
    if (chdir(started_in.c_str()) != 0) {}
    std::error_code ec;
    std::filesystem::remove_all(own, ec);
    return result;
}
