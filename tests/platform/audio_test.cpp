// The mixer, the WAV and Ogg readers and the sound library, rendered by hand without a device; the real device
// through SDL's disk driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "game_folder.hpp"
#include "platform/audio.hpp"
#include "platform/audio_test.hpp"
#include "sound_probe.hpp"
#include "tone.hpp"

namespace {

using Bytes = std::vector<uint8_t>;

// Turns tones generated in memory into players and measures what the mixer makes of them: how long
// the sound lasts, its pitch and its peak. With this mixer open, sound advances only when a test
// asks for frames, so lengths can be checked in frames without waiting. The tests release their
// players before the mixer closes. The device tests choose an SDL driver through the environment
// before opening, and set it back to the dummy driver for those that follow.
struct ManualMixer {
    ManualMixer() { EXPECT_TRUE(plat::audio_open_manual()); }
    ~ManualMixer() { plat::audio_close(); }
};

// Initializes the library on each call, so repeated initialization has to succeed. Returns null
// when the data is refused or no source is free, with the reason left in the library's last error;
// otherwise the caller must release the player.
plat::SoundPlayer* from_memory(const Bytes& data) {
    const plat::SoundLibrary* lib = plat::sound_library_load();
    EXPECT_TRUE(lib->initialize());
    return lib->create_from_memory(data.data(), static_cast<uint32_t>(data.size()), 1);
}

// Writes the low byte first, as RIFF stores its numbers, whatever the byte order of the host.
void put_u32(Bytes& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; i++) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A WAV image with an extra chunk of `extra` bytes between "fmt " and "data", padded as RIFF wants.
Bytes wav_with_chunk(const Bytes& wav, uint32_t extra) {
    // The first 36 bytes are the 12-byte RIFF header and the "fmt " chunk of 8 + 16 bytes, so the
    // cut falls right before "data".
    Bytes out(wav.begin(), wav.begin() + 36);
    Bytes chunk = {'L', 'I', 'S', 'T', 0, 0, 0, 0};
    put_u32(chunk, 4, extra);
    // The chunk's size field keeps the unpadded length while the bytes are padded to an even
    // count: extra = 5 gives 8 + 5 + 1 = 14 bytes. A reader that steps by the size field alone
    // would land one byte short of "data".
    chunk.resize(8 + extra + (extra & 1), 'x');
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), wav.begin() + 36, wav.end());
    put_u32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

const ToneSpec kBeep{1000, 100, 44100, 2, 0.5}; // 4,410 frames

// A player of the beep on a mixer rendered by hand.
class Beep : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(p, nullptr); }
    // The order of these members matters: the player is made from the bytes and needs an open
    // mixer, so both must be initialized before it.
    ManualMixer m;
    Bytes wav = tone_wav(kBeep);
    plat::SoundPlayer* p = from_memory(wav);
};

TEST_F(Beep, OneShotToneIsHeardForItsLengthAndThenStops) {
    p->Play();
    EXPECT_EQ(p->IsPlaying(), 1);
    // 8,000 frames outlast the 4,410 of the tone, so the sound must end inside the rendering. The
    // peak is near half of full scale, about 16,384, which leaves room above the 15,000 asked for.
    auto pcm = render_frames(8000);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 1000)), 4410, 300);
    EXPECT_NEAR(pitch(loud_part(pcm, 1000)), 1000, 30);
    EXPECT_GT(peak(pcm), 15000);
    EXPECT_EQ(p->IsPlaying(), 0);
    p->Release();
    EXPECT_EQ(plat::audio_sources_in_use(), 0);
}

TEST_F(Beep, LoopPauseStopAndVolume) {
    p->PlayLoop();
    EXPECT_GT(peak(render_frames(20000)), 15000); // four and a half times its length, still sounding
    EXPECT_EQ(p->IsPlaying(), 1);

    p->Pause();
    EXPECT_EQ(p->IsPlaying(), 0);
    EXPECT_EQ(peak(render_frames(2000)), 0);
    p->Pause(); // the toggle resumes
    EXPECT_EQ(p->IsPlaying(), 1);
    EXPECT_GT(peak(render_frames(2000)), 15000);

    p->SetVolume(50); // -25 dB
    int half = peak(render_frames(2000));
    // -25 dB is a factor of 10^(-25/20) = 0.0562, so the peak falls from 16,384 to about 921. At
    // volume 0 the curve gives -100 dB, which leaves less than one step of a 16-bit sample, hence
    // the exact 0 below.
    EXPECT_NEAR(half, 16384 * 0.0562, 150);
    p->SetVolume(0);
    EXPECT_EQ(peak(render_frames(2000)), 0);

    p->Stop();
    EXPECT_EQ(p->IsPlaying(), 0);
    p->Release();
}

TEST_F(Beep, PlayThenPlayLoopIsOneUnbrokenSound) {
    p->Play();
    render_frames(2000);
    // 2,000 frames into the tone, PlayLoop changes the sound already running to a looping one.
    // After 6,000 frames in all, a single pass of 4,410 would have ended.
    p->PlayLoop();
    render_frames(4000); // past the end of the first pass
    EXPECT_EQ(p->IsPlaying(), 1);
    p->Release();
}

// Results are in hundredths of a decibel. Within 0 to 100 the rows fit -(100 - v)^2: 90 gives -100
// and 50 gives -2500. Values outside are clamped first, so 150 acts as 100 and -5 as 0.
TEST(AudioMixer, VolumeCurve) {
    struct {
        float v;
        int32_t mb;
    } const rows[] = {{100, 0}, {90, -100}, {50, -2500}, {10, -8100}, {0, -10000}, {150, 0}, {-5, -10000}};
    for (const auto& r : rows) EXPECT_EQ(plat::audio_volume_curve(r.v), r.mb) << r.v;
}

TEST(AudioMixer, OtherRatesAndMonoAreResampled) {
    ManualMixer m;
    // 200 ms is 8,820 output frames at 44,100 Hz, though the sources hold 4,410 and 9,600. Without
    // resampling the 500 Hz tone would come out at 1,000 Hz or about 459 Hz, both outside the
    // tolerance.
    for (auto spec : {ToneSpec{500, 200, 22050, 1, 0.5}, ToneSpec{500, 200, 48000, 2, 0.5}}) {
        Bytes wav = tone_wav(spec);
        plat::SoundPlayer* p = from_memory(wav);
        ASSERT_NE(p, nullptr);
        p->Play();
        auto pcm = render_frames(8820);
        EXPECT_NEAR(pitch(pcm), 500, 15) << spec.rate;
        EXPECT_NEAR(static_cast<double>(loud_span(pcm, 1000)), 8820, 400) << spec.rate;
        p->Release();
    }
}

TEST(AudioMixer, SixtyFourSourcesAtMost) {
    ManualMixer m;
    Bytes wav = tone_wav(kBeep);
    std::vector<plat::SoundPlayer*> players;
    // No player is started: a source is taken when the player is created and held until its
    // release, so the next creation fails even though nothing sounds.
    for (int i = 0; i < plat::kAudioSources; i++) players.push_back(from_memory(wav));
    for (auto* p : players) ASSERT_NE(p, nullptr);
    EXPECT_EQ(from_memory(wav), nullptr);
    char text[512];
    plat::sound_library_load()->get_last_error(text);
    EXPECT_STREQ(text, "no free sound source");
    for (auto* p : players) p->Release();
}

TEST(WavParse, ChunkWalk) {
    Bytes wav = tone_wav({440, 10, 44100, 2, 0.5});
    Bytes odd = wav_with_chunk(wav, 5); // odd chunk: one pad byte follows it
    Bytes non_pcm = wav;
    // The patched offsets assume the plain 44-byte header: the "fmt " size at 16, the format tag
    // at 20 and the "data" size at 40. In a file with an extra chunk, offset 40 is that chunk's
    // size instead.
    non_pcm[20] = 3; // IEEE float
    Bytes past_end = wav;
    put_u32(past_end, 40, 0xFFFFFFF0u);          // "data" runs past the image: cut to what is there
    Bytes cut_short(wav.begin(), wav.end() - 3); // and not a whole frame at the end
    Bytes huge_chunk = wav_with_chunk(wav, 4);
    put_u32(huge_chunk, 40, 0x7FFFFFFFu); // the extra chunk claims 2 GB
    Bytes no_fmt = wav;                   // "fmt " taken out
    no_fmt.erase(no_fmt.begin() + 12, no_fmt.begin() + 36);
    Bytes short_fmt = wav;
    // 14 is below the 16 bytes a PCM format needs, so the chunk must be refused although its data
    // is still there.
    put_u32(short_fmt, 16, 14);
    struct {
        const char* name;
        // Held by reference, because the check below finds the cut row by its address. With a copy
        // here that comparison would never match.
        const Bytes& data;
        bool ok;
    } const rows[] = {
        {"plain", wav, true},
        {"odd chunk before data", odd, true},
        {"not PCM", non_pcm, false},
        {"data past end", past_end, true},
        {"cut inside a frame", cut_short, true},
        {"chunk past end", huge_chunk, false},
        {"data before fmt", no_fmt, false},
        {"short fmt", short_fmt, false},
    };
    for (const auto& r : rows) {
        plat::WavFormat f;
        const uint8_t* s = nullptr;
        uint32_t n = 0;
        bool ok = plat::wav_parse(r.data.data(), r.data.size(), &f, &s, &n);
        EXPECT_EQ(ok, r.ok) << r.name;
        if (ok) {
            // 10 ms is 441 frames of 4 bytes, 1,764 bytes in all. With 3 bytes cut off, 1,761
            // remain, and the broken frame is dropped to leave 440 * 4 = 1,760.
            EXPECT_EQ(n, &r.data == &cut_short ? 440u * 4 : 441u * 4) << r.name;
            EXPECT_EQ(f.rate, 44100u);
            EXPECT_EQ(std::memcmp(s, wav.data() + 44, n), 0) << r.name;
        }
    }
}

TEST(AudioLibrary, OggFromMemoryAndDamagedDataRefused) {
    ManualMixer m;
    Bytes ogg = tone_ogg({750, 300, 44100, 2, 0.5});
    ASSERT_FALSE(ogg.empty());
    plat::SoundPlayer* p = from_memory(ogg);
    ASSERT_NE(p, nullptr);
    p->Play();
    auto pcm = render_frames(20000);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 2000)), 13230, 600);
    EXPECT_NEAR(pitch(loud_part(pcm, 2000)), 750, 30);
    p->Release();

    Bytes cut(ogg.begin(), ogg.begin() + 60);
    Bytes garbage(ogg.size(), 0x5A);
    // The "OggS" mark makes the data look like Ogg from the start, so the refusal has to come from
    // opening the stream, as the error text below confirms.
    std::memcpy(garbage.data(), "OggS", 4);
    Bytes noise = ogg;
    for (size_t i = 40; i < noise.size(); i += 7) noise[i] ^= 0xA5;
    for (const Bytes* bad : {&cut, &garbage}) EXPECT_EQ(from_memory(*bad), nullptr);
    char text[512];
    plat::sound_library_load()->get_last_error(text);
    EXPECT_STREQ(text, "Ogg Vorbis data could not be opened");
    // Damage behind the headers may open; it must then play out without a crash.
    if (plat::SoundPlayer* q = from_memory(noise)) {
        q->Play();
        render_frames(20000);
        q->Release();
    }
}

TEST(AudioLibrary, StreamsOnlyItsRegionOfAFile) {
    TempGameFolder g;
    ManualMixer m;
    Bytes ogg = tone_ogg({600, 250, 44100, 2, 0.5});
    Bytes file(1000 + ogg.size() + 3000, 0x33); // other data before and behind the region
    std::fill(file.begin(), file.begin() + 1000, 0x77);
    std::copy(ogg.begin(), ogg.end(), file.begin() + 1000);
    // Written in upper case with a slash, opened below in lower case with a backslash: the library
    // has to find the file by its Windows-style name.
    g.write("BGM/PACKED.DAT", file);
    const plat::SoundLibrary* lib = plat::sound_library_load();
    lib->initialize();
    plat::SoundPlayer* p = lib->create_from_file("bgm\\packed.dat", 1000, static_cast<uint32_t>(ogg.size()), 1);
    ASSERT_NE(p, nullptr);
    p->Play();
    auto pcm = render_frames(20000);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 2000)), 11025, 600);
    p->Release();

    // From offset 1,000, a length of the whole file runs 1,000 bytes past its end. Such a region
    // is refused, unlike an overlong "data" chunk in a WAV, which is cut to fit.
    EXPECT_EQ(lib->create_from_file("bgm\\packed.dat", 1000, static_cast<uint32_t>(file.size()), 1), nullptr);
    EXPECT_EQ(lib->create_from_file("bgm\\missing.ogg", 0, 10, 1), nullptr);
}

TEST(AudioDevice, DiskDriverRecordsTheMix) {
    TempGameFolder g;
    std::string out = g.file("mix.raw");
    // These variables must be set before the device is opened, since SDL reads them while it opens
    // the driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_TRUE(plat::audio_open()) << plat::audio_error();
    Bytes wav = tone_wav(kBeep);
    plat::SoundPlayer* p = from_memory(wav);
    ASSERT_NE(p, nullptr);
    p->Play();
    // The disk driver runs without delay, so the callback drains the sound at once; the bound only stops a hang.
    for (int i = 0; i < 10000 && p->IsPlaying(); i++) usleep(1000);
    EXPECT_EQ(p->IsPlaying(), 0);
    p->Release();
    // Closing ends the recording, so the file is complete before it is read back.
    plat::audio_close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream f(out, std::ios::binary);
    Bytes raw((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(raw.size() / 2);
    std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
    EXPECT_NEAR(static_cast<double>(loud_span(pcm, 1000)), 4410, 300);
    EXPECT_NEAR(pitch(loud_part(pcm, 1000)), 1000, 40);
}

// The game thread makes, plays, changes and releases sounds while the device's thread mixes them.
TEST(AudioDevice, GameThreadAndCallbackShareTheSources) {
    TempGameFolder g;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", g.file("mix.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_TRUE(plat::audio_open()) << plat::audio_error();
    Bytes wav = tone_wav(kBeep);
    Bytes ogg = tone_ogg({500, 200, 22050, 1, 0.5});
    std::vector<plat::SoundPlayer*> live;
    for (int i = 0; i < 600; i++) {
        const Bytes& d = i % 3 ? wav : ogg;
        if (plat::SoundPlayer* p = from_memory(d)) {
            p->SetVolume(static_cast<float>(i % 101));
            i % 2 ? p->PlayLoop() : p->Play();
            live.push_back(p);
        }
        // Above 40 live players one goes for each one made, which keeps the count under the 64
        // sources. Each seventh round releases one as well, so players also go while the list is
        // still short.
        if (live.size() > 40 || i % 7 == 0) {
            plat::SoundPlayer* p = live[static_cast<size_t>(i) % live.size()];
            p->Pause();
            p->IsPlaying();
            p->Release();
            // The index is the one used above, since the list has not changed size in between; it
            // removes the pointer just released.
            live.erase(live.begin() + static_cast<long>(static_cast<size_t>(i) % live.size()));
        }
    }
    for (auto* p : live) p->Release();
    // Sources released in the middle of mixing must come back as well, so the count has to reach
    // zero while the device is still open.
    EXPECT_EQ(plat::audio_sources_in_use(), 0);
    plat::audio_close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(AudioDevice, NoDeviceMeansNoSources) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(plat::audio_open());
    EXPECT_STRNE(plat::audio_error(), "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Bytes wav = tone_wav(kBeep);
    plat::WavFormat f;
    const uint8_t* s;
    uint32_t n;
    ASSERT_TRUE(plat::wav_parse(wav.data(), wav.size(), &f, &s, &n));
    // Parsing needs no device, so valid format and samples are at hand, and the -1 can come only
    // from the mixer having no sources.
    EXPECT_EQ(plat::audio_buffer_create(f, s, n), -1);
    const plat::SoundLibrary* lib = plat::sound_library_load();
    EXPECT_FALSE(lib->initialize());
    EXPECT_EQ(lib->create_from_memory(wav.data(), static_cast<uint32_t>(wav.size()), 1), nullptr);
}

} // namespace
