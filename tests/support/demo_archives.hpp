// The built game folder's demo archives mounted as the game mounts them at its start (ctest names the folder in
// QX_GAME_DIR; without it the test is skipped); the game folder and the current folder are put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/common/archive.hpp"
#include "shell/main/boot.hpp"

class DemoArchives : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("QX_GAME_DIR");
        if (!game) GTEST_SKIP() << "QX_GAME_DIR names the built game folder (ctest sets it)";
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(game);
        std::snprintf(game_dir, sizeof(game_dir), "%s", game);
        cls_filectrl_init();
        testing::internal::CaptureStdout();
        const int set = cls_filectrl_open_boot();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(set, 0);
    }
    void TearDown() override {
        cls_filectrl_init();
        game_dir[0] = 0;
        if (!old_cwd_.empty()) std::filesystem::current_path(old_cwd_);
    }

private:
    std::filesystem::path old_cwd_;
};
