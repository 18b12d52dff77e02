// The built game folder's demo archives mounted as the game mounts them at its start (ctest names the folder in
// QX_GAME_DIR; without it the test is skipped), from a temporary game folder linked to the built one; the game
// folder and the current folder are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game_folder.hpp"
#include "shell/common/archive.hpp"

class DemoArchives : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("QX_GAME_DIR");
        if (!game) GTEST_SKIP() << "QX_GAME_DIR names the built game folder (ctest sets it)";
        folder_ = std::make_unique<TempGameFolder>();
        folder_->link_game(game);
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        const int set = cls_filectrl_open_boot();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(set, 0);
    }
    void TearDown() override {
        cls_filectrl_init();
        folder_.reset();
    }

private:
    std::unique_ptr<TempGameFolder> folder_;
};
