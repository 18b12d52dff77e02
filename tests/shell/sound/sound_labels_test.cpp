// Sounds fetched by label from the demo game's archives: voices on their ring, the single effect slot, the
// preloads, and an effect heard through the real device with SDL's disk driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "shell/common/archive.hpp"
#include "shell/sound/sound.hpp"
#include "sound_probe.hpp"
#include "sound_test_env.hpp"

namespace {

constexpr int kFrameSamples = 735;

class SoundLabels : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        mount_demo_archives(folder);
        se_init();
        voice_init();
    }
    void TearDown() override {
        se_stop_all();
        voice_release_all();
        SoundTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; i++) {
            se_update();
            voice_update();
            render_frames(kFrameSamples);
        }
    }
};

TEST_F(SoundLabels, VoicesReplaceOnTheirChannelAndMoveOnOnlyWithVoiceStop) {
    EXPECT_EQ(voice_is_finished(), 1); // nothing played yet
    ASSERT_EQ(voice_play("SEID_VOICE_001"), 1);
    EXPECT_EQ(voice_last, &voice_channel[0]);
    EXPECT_EQ(voice_is_finished(), 0);
    ASSERT_EQ(voice_play("SEID_VOICE_002"), 1); // replaces the first on the same channel
    EXPECT_EQ(voice_ring, 0);
    EXPECT_EQ(objects_in_use(), 1);

    voice_stop();
    EXPECT_EQ(voice_ring, 1);
    EXPECT_EQ(voice_is_finished(), 1);
    EXPECT_EQ(objects_in_use(), 0);
    ASSERT_EQ(voice_play("SEID_VOICE_003"), 1); // the next channel
    EXPECT_EQ(voice_last, &voice_channel[1]);
    EXPECT_NE(voice_channel[0].data, nullptr); // the stopped channel keeps its data until it is used again

    frames(60); // the 0.9 s voice ends
    EXPECT_EQ(voice_is_finished(), 1);
    EXPECT_EQ(voice_channel[1].used, 0);
    EXPECT_EQ(objects_in_use(), 0);

    EXPECT_EQ(voice_play("SEID_NO_SUCH_VOICE"), 0);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_VOICE_ON, 0);
    EXPECT_EQ(voice_play("SEID_VOICE_001"), 0);
}

TEST_F(SoundLabels, TheSingleSlotIsReplacedAndClearsWhenItsSoundEnds) {
    se_play_single("SEID_PF_LVUP");
    ASSERT_NE(se_single, nullptr);
    SE_SLOT* first = se_single;
    se_play_single("SEID_SYS_OK");
    ASSERT_NE(se_single, nullptr);
    EXPECT_EQ(se_single, first); // the first slot, freed by the stop, is taken again
    EXPECT_EQ(objects_in_use(), 1);
    frames(20); // the 150 ms effect ends
    EXPECT_EQ(se_single, nullptr);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 0);
    se_play_single("SEID_SYS_OK");
    EXPECT_EQ(se_single, nullptr);
}

TEST_F(SoundLabels, SystemPreloadsAreHeldForTheRunAndPlayWithoutLoading) {
    se_preload_sys();
    const SE_ID order[] = {SEID_SYS_SEL, SEID_SYS_CANCEL, SEID_SYS_YAZI,  SEID_SYS_PT_OK, SEID_MA_OK,
                           SEID_MA_SEL,  SEID_MA_ERR,     SEID_MA_CANCEL, SEID_JT_KABE,   SEID_PF_ZAN};
    for (int i = 0; i < 10; i++) {
        EXPECT_EQ(se_preload_table[i].used, 1);
        EXPECT_EQ(se_preload_table[i].id, order[i]);
        EXPECT_EQ(se_preload_table[i].size, cls_filectrl_size(se_id_label[order[i]]));
    }
    se_preload(SEID_SYS_OK, "SEID_NOT_IN_ANY_ARCHIVE"); // a missing label preloads nothing
    EXPECT_EQ(se_preload_table[10].used, 0);
    se_play(SEID_SYS_SEL);
    EXPECT_EQ(se_slot[0].data, nullptr); // played from the preload
    se_play(SEID_SYS_OK);
    EXPECT_NE(se_slot[1].data, nullptr); // loaded by label, owned by the slot
    frames(30);
    EXPECT_EQ(se_slot[1].used, 0);
}

// The demo music folder: each of the 13 tracks streams, each at a pitch of its own.
TEST_F(SoundLabels, EveryDemoTrackPlaysAtItsOwnPitch) {
    std::filesystem::copy(std::filesystem::path(std::getenv("QX_GAME_DIR")) / "bgm", folder.file("bgm"));
    bgm_init();
    std::snprintf(bgm_folder, sizeof(bgm_folder), "bgm");
    std::vector<double> pitches;
    for (BGM_TRACK id = 1; id < kBgmTrackCount; id++) {
        bgm_request(id);
        ASSERT_EQ(bgm_is_track(id), 1) << bgm_track_file[id];
        render_frames(2000);
        pitches.push_back(pitch(render_frames(22050)));
    }
    bgm_release_all();
    for (size_t i = 1; i < pitches.size(); i++) EXPECT_GT(pitches[i], pitches[i - 1] + 10) << i;
}

TEST(SoundOnDevice, AnEffectFromTheArchivesIsRecordedForItsLength) {
    TempGameFolder g;
    mount_demo_archives(g);
    std::string out = g.file("mix.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 1);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_SE_VOLUME, 10);
    ASSERT_TRUE(GameSound::Initialize());
    se_init();
    se_play(SEID_SYS_OK); // se_ok.wav: 880 Hz for 150 ms
    ASSERT_EQ(se_slot[0].used, 1);
    // The disk driver mixes without delay, so the effect ends at once; the bound only stops a hang.
    for (int i = 0; i < 10000 && se_slot[0].used; i++) {
        se_update();
        usleep(1000);
    }
    EXPECT_EQ(se_slot[0].used, 0);
    GameSound::Release();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream f(out, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(raw.size() / 2);
    std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 1000)), 6615, 300);
    EXPECT_NEAR(pitch(loud_part(pcm, 1000)), 880, 30);
}

} // namespace
