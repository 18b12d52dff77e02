// Sound effects, music and the pause on deactivation, frame by frame, with effects fed from memory through the
// preload table and music streamed from the music folder.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/sound/sound.hpp"
#include "sound_probe.hpp"
#include "sound_test_env.hpp"
#include "tone.hpp"

namespace sound_pools_test {

using Bytes = std::vector<uint8_t>;

constexpr int kFrameSamples = 735; // 44,100 / 60

class SoundPools : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        bgm_init();
        se_init();
        voice_init();
        std::snprintf(bgm_folder, sizeof(bgm_folder), "bgm");
        folder.write("bgm/qx_title.ogg", tone_ogg({400, 2000, 44100, 2, 0.5}));
        folder.write("bgm/qx_adv.ogg", tone_ogg({1200, 2000, 22050, 1, 0.5}));
    }
    void TearDown() override {
        se_stop_all();
        bgm_release_all();
        voice_release_all();
        SoundTest::TearDown();
    }

    // One game frame: the three updates, then a frame's worth of mixed output.
    std::vector<int16_t> frame() {
        se_update();
        bgm_update();
        voice_update();
        return render_frames(kFrameSamples);
    }

    // Several frames' output together, long enough to tell pitches apart.
    std::vector<int16_t> frames(int n) {
        std::vector<int16_t> out;
        for (int i = 0; i < n; i++) {
            auto pcm = frame();
            out.insert(out.end(), pcm.begin(), pcm.end());
        }
        return out;
    }

    // Effects come from the preload table, which owns its data for the whole run.
    void preload(SE_ID id, const Bytes& data) {
        for (SE_PRELOAD& p : se_preload_table) {
            if (!p.used) {
                p = SE_PRELOAD{id, const_cast<uint8_t*>(data.data()), static_cast<uint32_t>(data.size()), 1};
                return;
            }
        }
    }

    int slots_used() const {
        int n = 0;
        for (const SE_SLOT& s : se_slot) n += s.used;
        return n;
    }

    Bytes beep = tone_wav({1000, 100, 44100, 2, 0.5});
    Bytes long_beep = tone_wav({1500, 1000, 44100, 2, 0.5});
};

TEST_F(SoundPools, EffectsPlayOnceAndTheirSlotsFreeWhenDone) {
    preload(SEID_SYS_OK, beep);
    se_play_sys_ok();
    EXPECT_EQ(slots_used(), 1);
    auto heard = frames(12);
    EXPECT_NEAR(static_cast<double>(loud_span(heard, 1000)), 4410, 300);
    EXPECT_EQ(slots_used(), 0);
    EXPECT_EQ(objects_in_use(), 0);

    plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 0);
    se_play(SEID_SYS_OK); // preloaded, but effects are off
    se_play(static_cast<SE_ID>(kSeIdCount));
    se_play(static_cast<SE_ID>(-1));
    EXPECT_EQ(slots_used(), 0);
}

TEST_F(SoundPools, TheThirtyThirdEffectOfAFrameIsDropped) {
    preload(SEID_PF_ATK, beep);
    for (int i = 0; i < 33; i++) se_play(SEID_PF_ATK);
    EXPECT_EQ(slots_used(), kSeSlotCount);
    EXPECT_EQ(objects_in_use(), kSeSlotCount);
    for (int f = 0; f < 12; f++) frame();
    EXPECT_EQ(slots_used(), 0);
    se_play(SEID_PF_ATK); // room again
    EXPECT_EQ(slots_used(), 1);
}

TEST_F(SoundPools, ATrackRequestedTwiceIsNotRestarted) {
    bgm_request(1);
    ASSERT_NE(bgm_current, nullptr);
    int32_t h = bgm_handle;
    EXPECT_STREQ(bgm_current->name, "qx_title.ogg");
    for (int f = 0; f < 30; f++) frame();
    bgm_request(1);
    EXPECT_EQ(bgm_handle, h);
    EXPECT_EQ(objects_in_use(), 1);
    EXPECT_NEAR(pitch(frames(6)), 400, 15);

    // Another track replaces it on the same channel of the ring.
    bgm_request(5);
    EXPECT_EQ(bgm_ring, 0);
    EXPECT_EQ(bgm_current, &bgm_channel[0]);
    EXPECT_EQ(objects_in_use(), 1);
    frame();
    EXPECT_NEAR(pitch(frames(6)), 1200, 15); // the 22,050 Hz track, resampled

    // The music loops past its two seconds.
    for (int f = 0; f < 150; f++) frame();
    EXPECT_GT(peak(frame()), 10000);
    EXPECT_EQ(bgm_is_track(5), 1);
    EXPECT_EQ(bgm_is_track(1), 0);
}

// The volume follows the fade every frame and is 0 on frame 60 (with the volume curve, the tone is below one step
// of the output a few frames earlier); the fade ends on frame 61 and the music plays on, silent.
TEST_F(SoundPools, FadeDownReachesSilenceOnItsSixtiethFrameAndTheStreamRunsOn) {
    bgm_request(1);
    frame();
    bgm_fade_down(960);
    int last = 1 << 30;
    for (int f = 1; f <= 60; f++) {
        int p = peak(frame());
        EXPECT_EQ(bgm_current->fade.elapsed, 16 * f);
        EXPECT_EQ(bgm_current->fade.mode, kFadeDown) << f;
        EXPECT_LE(p, last) << f;
        if (f <= 40) {
            EXPECT_GT(p, 0) << f;
        }
        if (f == 60) {
            EXPECT_EQ(p, 0);
        }
        last = p;
    }
    frame();
    EXPECT_EQ(bgm_current->fade.mode, kFadeDone);
    EXPECT_EQ(VelaSound::IsPlaying(bgm_handle), 1);
    for (int f = 0; f < 200; f++) EXPECT_EQ(peak(frame()), 0);
    EXPECT_EQ(VelaSound::IsPlaying(bgm_handle), 1);

    bgm_fade_in(480);
    last = 0;
    for (int f = 1; f <= 30; f++) {
        int p = peak(frame());
        EXPECT_GE(p, last) << f;
        last = p;
    }
    EXPECT_GT(last, 15000); // full volume on frame 30
    frame();
    EXPECT_EQ(bgm_current->fade.mode, kFadeDone);
}

TEST_F(SoundPools, FadeOutStopsTheChannelAfterTwoSeconds) {
    bgm_request(1);
    bgm_fade_out();
    for (int f = 1; f <= 120; f++) frame();
    EXPECT_NE(bgm_current, nullptr);
    frame(); // frame 121: the fade is complete
    EXPECT_EQ(bgm_current, nullptr);
    EXPECT_EQ(bgm_handle, -1);
    EXPECT_EQ(bgm_ring, 1);
    EXPECT_EQ(objects_in_use(), 0);
    EXPECT_EQ(bgm_last_name[0], '\0');
    EXPECT_STREQ(bgm_replay_name, "qx_title.ogg");
}

TEST_F(SoundPools, MusicOffOnlyRecordsTheNameAndReplayPlaysIt) {
    plat::wr_u8(sys_save, OFF_SYS_SAVE_BGM_ON, 0);
    bgm_request(1);
    EXPECT_EQ(bgm_current, nullptr);
    EXPECT_STREQ(bgm_last_name, "qx_title.ogg");
    EXPECT_EQ(peak(frame()), 0);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_BGM_ON, 1);
    bgm_replay();
    EXPECT_EQ(bgm_is_track(1), 1);
    frame();
    EXPECT_GT(peak(frame()), 10000);
}

TEST_F(SoundPools, VolumeChangesReachEffectsAndMusicOnTheirFlags) {
    preload(SEID_SYS_OK, long_beep);
    bgm_request(1);
    se_play(SEID_SYS_OK);
    frame();
    plat::wr_u32(sys_save, OFF_SYS_SAVE_BGM_VOLUME, 0);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_SE_VOLUME, 0);
    EXPECT_GT(peak(frame()), 10000); // nothing changes before the flags are raised
    se_volume_changed = 1;
    bgm_volume_changed = 1;
    frame();
    EXPECT_EQ(peak(frame()), 0);
    EXPECT_EQ(se_volume_changed, 0);
    EXPECT_EQ(bgm_volume_changed, 0);
}

// Deactivation pauses what plays, and also a sound started in the frame after it; activation resumes exactly
// those. An effect that ended just before the deactivation was seen is not brought back.
TEST_F(SoundPools, DeactivationPausesWhatPlaysAndActivationResumesExactlyThat) {
    Bytes blip = tone_wav({3000, 5, 44100, 2, 0.5});
    preload(SEID_SYS_SEL, blip);
    preload(SEID_SYS_OK, long_beep);
    bgm_request(1);
    se_play(SEID_SYS_OK); // slot 0
    frames(2);
    se_play(SEID_SYS_SEL); // slot 1, over before the next update
    render_frames(kFrameSamples);

    engine_config.window_active = 0;
    EXPECT_EQ(peak(frame()), 0);
    se_play(SEID_SYS_OK); // slot 2: the scene still runs a frame after the change
    EXPECT_EQ(slots_used(), 3);
    for (int f = 0; f < 5; f++) EXPECT_EQ(peak(frame()), 0);
    EXPECT_EQ(se_slot[0].held, 1);
    EXPECT_EQ(se_slot[1].held, 0);
    EXPECT_EQ(se_slot[2].held, 1);
    EXPECT_EQ(bgm_current->held, 1);

    engine_config.window_active = 1;
    EXPECT_GT(peak(frame()), 10000);
    EXPECT_EQ(VelaSound::IsPlaying(se_slot[0].handle), 1);
    EXPECT_EQ(VelaSound::IsPlaying(se_slot[1].handle), 0); // the ended blip stays quiet
    EXPECT_EQ(VelaSound::IsPlaying(se_slot[2].handle), 1);
    frame();
    EXPECT_EQ(se_slot[1].used, 0);
    // Both long effects run to their end (a second each), then free their slots; the music plays on.
    int frames_to_end = 0;
    while (slots_used() > 0 && frames_to_end < 200) {
        frame();
        frames_to_end++;
    }
    EXPECT_NEAR(frames_to_end, 60, 3);
    EXPECT_EQ(VelaSound::IsPlaying(bgm_handle), 1);

    // With running in the background on, nothing pauses.
    plat::wr_u8(sys_save, OFF_SYS_SAVE_RUN_INACTIVE, 1);
    engine_config.window_active = 0;
    EXPECT_GT(peak(frames(2)), 10000);
    engine_config.window_active = 1;
}

// A voice that cannot be played counts as finished, so that nothing waits for it.
TEST(SoundPoolsWithoutDevice, TheGameRunsSilently) {
    TempGameFolder g;
    mount_demo_archives(g);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_SE_ON, 1);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_BGM_ON, 1);
    plat::wr_u8(sys_save, OFF_SYS_SAVE_VOICE_ON, 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(GameSound::Initialize());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bgm_init();
    se_init();
    voice_init();
    std::snprintf(bgm_folder, sizeof(bgm_folder), "bgm");
    g.write("bgm/qx_title.ogg", tone_ogg({400, 200, 44100, 2, 0.5}));
    Bytes beep = tone_wav({1000, 100, 44100, 2, 0.5});
    se_play_mem(beep.data(), static_cast<uint32_t>(beep.size()));
    se_play(SEID_SYS_OK);
    bgm_request(1);
    EXPECT_EQ(voice_play("SEID_VOICE_001"), 0); // the label is there, the device is not
    bgm_fade_out();
    for (int f = 0; f < 3; f++) {
        se_update();
        bgm_update();
        voice_update();
    }
    EXPECT_EQ(bgm_current, nullptr);
    EXPECT_STREQ(bgm_last_name, "qx_title.ogg"); // kept for when sound comes back
    EXPECT_EQ(voice_is_finished(), 1);
    se_stop_all();
    bgm_release_all();
    voice_release_all();
    GameSound::Release();
}

} // namespace sound_pools_test
