// A game folder with a sound device that the test renders by hand, the sound settings at full volume and the
// window active.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game_folder.hpp"
#include "platform/audio_test.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sound/game_sound.hpp"

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_LOG_ON, 1);
        for (uint32_t off : {OFF_SYS_SAVE_BGM_VOLUME, OFF_SYS_SAVE_VOICE_VOLUME, OFF_SYS_SAVE_SE_VOLUME}) {
            plat::wr_u32(sys_save, off, 10);
        }
        for (uint32_t off : {OFF_SYS_SAVE_VOICE_ON, OFF_SYS_SAVE_BGM_ON, OFF_SYS_SAVE_SE_ON})
            plat::wr_u8(sys_save, off, 1);
        plat::wr_u8(sys_save, OFF_SYS_SAVE_RUN_INACTIVE, 0);
        engine_config.window_active = 1;
        ASSERT_TRUE(plat::audio_open_manual());
        ASSERT_TRUE(GameSound::Initialize());
    }
    void TearDown() override {
        GameSound::Release();
        plat::sound_library_hide(false);
        EXPECT_EQ(plat::audio_sources_in_use(), 0);
    }

    int objects_in_use() const {
        int n = 0;
        for (int i = 0; i < kSoundObjectCount; i++) n += sound_object(i) != nullptr;
        return n;
    }

    TempGameFolder folder;
};

// Copies the demo game's archives and boot list into the test's game folder and mounts them.
inline void mount_demo_archives(const TempGameFolder& g) {
    const char* demo = std::getenv("QX_GAME_DIR");
    ASSERT_NE(demo, nullptr);
    for (const char* name : {"QX_BOOT.DAT", "QX_BASE.DAT", "QX_CG.DAT", "QX_VOI.DAT", "QX_ADD.DAT"}) {
        std::filesystem::copy_file(std::filesystem::path(demo) / name, g.file(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    cls_filectrl_init();
    ASSERT_GE(cls_filectrl_open_boot(), 0);
}
