// The sound device and the sound objects over the sound library and, with the library hidden, over buffer sounds.
#include <gtest/gtest.h>

#include <cstring>

#include "pack_bytes.hpp"
#include "platform/audio.hpp"
#include "sound_probe.hpp"
#include "sound_test_env.hpp"
#include "tone.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

const ToneSpec kBeep{1000, 100, 44100, 2, 0.5}; // 4,410 frames

std::string log_text(const TempGameFolder& g) {
    auto v = g.read("LOG.TXT");
    return std::string(v.begin(), v.end());
}

// A WAV image with an odd-sized LIST chunk between "fmt " and "data".
Bytes wav_with_odd_list(const Bytes& wav) {
    Bytes out(wav.begin(), wav.begin() + 36);
    Bytes list = {'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
    out.insert(out.end(), list.begin(), list.end());
    out.insert(out.end(), wav.begin() + 36, wav.end());
    plat::wr_u32(out.data(), 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

class SoundObjects : public SoundTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        plat::sound_library_hide(GetParam()); // true: the buffer path
        SoundTest::SetUp();
        EXPECT_EQ(sound_library_ready(), !GetParam());
    }
};

TEST_P(SoundObjects, WavFromMemoryPlaysIncludingOddChunksAndRefusesOtherFormats) {
    Bytes wav = wav_with_odd_list(tone_wav(kBeep));
    int h = VelaSound::CreateFromMemory(wav.data(), static_cast<uint32_t>(wav.size()));
    ASSERT_GE(h, 0);
    EXPECT_STREQ(sound_object(h)->name, "CreateFromMemory");
    VelaSound::Play(h);
    auto pcm = render_frames(8000);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 1000)), 4410, 300);
    EXPECT_EQ(VelaSound::IsPlaying(h), 0);
    VelaSound::Release(h);

    Bytes float_wav = tone_wav(kBeep);
    float_wav[20] = 3;
    Bytes cut = tone_wav(kBeep);
    cut.resize(30);
    for (const Bytes* bad : {&float_wav, &cut}) {
        EXPECT_EQ(VelaSound::CreateFromMemory(bad->data(), static_cast<uint32_t>(bad->size())), -1);
    }
    EXPECT_EQ(objects_in_use(), 0);
    if (!GetParam()) {
        EXPECT_NE(log_text(folder).find("Ayameインターフェースの確保に失敗しました\n"), std::string::npos);
    }
}

TEST_P(SoundObjects, PauseTwiceResumesWhereItStoppedAndVolumeFollowsTheCurve) {
    Bytes wav = tone_wav(kBeep);
    int h = VelaSound::CreateFromMemory(wav.data(), static_cast<uint32_t>(wav.size()));
    ASSERT_GE(h, 0);
    VelaSound::Play(h);
    auto a = render_frames(2000);
    VelaSound::Pause(h);
    EXPECT_EQ(VelaSound::IsPlaying(h), 0);
    EXPECT_EQ(peak(render_frames(3000)), 0);
    VelaSound::Pause(h);
    auto b = render_frames(6000);
    // Both parts together are the whole tone once: it went on from where it was paused.
    EXPECT_NEAR(static_cast<double>(loud_span(a, 1000) + loud_span(b, 1000)), 4410, 300);

    VelaSound::PlayLoop(h);
    int full = peak(render_frames(2000));
    VelaSound::SetVolume(h, 90); // -1 dB
    int v90 = peak(render_frames(2000));
    EXPECT_NEAR(static_cast<double>(v90) / full, 0.891, 0.01);
    VelaSound::SetVolume(h, 0);
    EXPECT_EQ(peak(render_frames(2000)), 0);
    VelaSound::Stop(h);
    EXPECT_EQ(VelaSound::IsPlaying(h), 0);
    VelaSound::Release(h);
}

TEST_P(SoundObjects, FileSoundStreamsWithTheLibraryAndNeedsWavWithout) {
    folder.write("bgm/qx_title.ogg", tone_ogg({500, 300, 44100, 2, 0.5}));
    folder.write("bgm/tone.wav", tone_wav(kBeep));
    int ogg = VelaSound::CreateFromFile("bgm\\qx_title.ogg");
    int wav = VelaSound::CreateFromFile("bgm\\tone.wav");
    if (GetParam()) {
        EXPECT_EQ(ogg, -1); // without the library only WAV data plays
        ASSERT_GE(wav, 0);
        EXPECT_STREQ(sound_object(wav)->name, "bgm\\tone.wav");
        VelaSound::Release(wav);
    } else {
        ASSERT_GE(ogg, 0);
        EXPECT_EQ(wav, -1); // the library streams Ogg Vorbis files
        VelaSound::Play(ogg);
        EXPECT_NEAR(static_cast<double>(loud_span(render_frames(20000), 2000)), 13230, 600);
        VelaSound::Release(ogg);
    }
    EXPECT_EQ(VelaSound::CreateFromFile("bgm\\missing.ogg"), -1);
    EXPECT_NE(log_text(folder).find("ファイル読み込みに失敗しました\n"), std::string::npos);
    EXPECT_EQ(sound_object(-1), nullptr);
}

// A music file packed in an engine pack streams from its place inside the pack.
TEST_F(SoundTest, AFileSoundIsFoundInsideAPack) {
    Bytes ogg = tone_ogg({700, 250, 44100, 2, 0.5});
    folder.write("MUSIC.PAK", make_pack({{"README.TXT", Bytes(5000, 'r')}, {"BGM\\QX_SIRO.OGG", ogg}}));
    ASSERT_TRUE(PackOpen("MUSIC.PAK"));
    int h = VelaSound::CreateFromFile("bgm\\qx_siro.ogg");
    PackCloseAll();
    ASSERT_GE(h, 0);
    VelaSound::Play(h);
    auto pcm = render_frames(20000);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 2000)), 11025, 600);
    EXPECT_NEAR(pitch(loud_part(pcm, 2000)), 700, 30);
    VelaSound::Release(h);
}

INSTANTIATE_TEST_SUITE_P(LibraryAndBuffers, SoundObjects, ::testing::Values(false, true));

TEST_F(SoundTest, ReleaseDropsOneReferenceAndTheTableHoldsSixtyFour) {
    Bytes wav = tone_wav(kBeep);
    int h = VelaSound::CreateFromMemory(wav.data(), static_cast<uint32_t>(wav.size()));
    ASSERT_GE(h, 0);
    VelaSound::Release(h);
    EXPECT_EQ(sound_object(h), nullptr);
    VelaSound::Release(h); // nothing left to release
    VelaSound::Release(-1);
    VelaSound::Play(-1);
    EXPECT_EQ(VelaSound::IsPlaying(kSoundObjectCount), 0);

    std::vector<int> handles;
    for (int i = 0; i < kSoundObjectCount; i++) handles.push_back(VelaSound::CreateFromMemory(wav.data(), 4096));
    for (int i = 0; i < kSoundObjectCount; i++) EXPECT_EQ(handles[i], i);
    EXPECT_EQ(VelaSound::CreateFromMemory(wav.data(), static_cast<uint32_t>(wav.size())), -1);
    EXPECT_NE(log_text(folder).find("空きサウンドが見つかりませんでした\n"), std::string::npos);
    // The device's release frees what is left.
}

TEST_F(SoundTest, DeviceReport) {
    folder.write("report.txt", "");
    plat::File f;
    ASSERT_TRUE(f.create_always("report.txt"));
    GameSound::CheckCaps(&f);
    f.close();
    auto v = folder.read("report.txt");
    std::string text(v.begin(), v.end());
    EXPECT_EQ(text.rfind("■ DirectSoundデバイスの性能をチェック 1\r\n", 0), 0u);
    EXPECT_NE(text.find("・ステレオのプライマリバッファに対応\r\n"), std::string::npos);
    EXPECT_EQ(text.find("・モノラルのプライマリバッファに対応"), std::string::npos);
    EXPECT_NE(text.find("ソフトウェアミキシングの必要なプロセッサ時間 [0%]\r\n"), std::string::npos);
}

TEST(SoundDevice, WithoutADeviceEverySoundCallDoesNothing) {
    TempGameFolder g;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(GameSound::Initialize());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Bytes wav = tone_wav(kBeep);
    g.write("bgm/tone.wav", wav);
    EXPECT_EQ(VelaSound::CreateFromMemory(wav.data(), static_cast<uint32_t>(wav.size())), -1);
    EXPECT_EQ(VelaSound::CreateFromFile("bgm\\tone.wav"), -1);
    VelaSound::Play(0);
    EXPECT_EQ(VelaSound::IsPlaying(0), 0);
    plat::File f;
    ASSERT_TRUE(f.create_always("report.txt"));
    GameSound::CheckCaps(&f);
    f.close();
    auto v = g.read("report.txt");
    EXPECT_EQ(std::string(v.begin(), v.end()), "■ DirectSoundデバイスの性能をチェック 0\r\n初期化に失敗しています\r\n");
    GameSound::Release();
}

} // namespace
