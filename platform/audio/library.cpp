// The sound library: players over Ogg Vorbis or WAV data, each on one mixer source.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/audio/mixer.hpp"
#include "platform/audio_test.hpp"

namespace plat {

namespace {

// Makes sound_library_load return null while it is set; players that already exist are not
// affected.
bool hidden = false;
// Taken from audio_is_open when the library is initialised and not refreshed afterwards, so an
// initialize call made before the device opens leaves both create functions failing until it is
// repeated.
bool ready = false;
// Holds the text of the latest failure; a later success does not clear it.
char last_error[512] = "";

void fail(const std::string& text) {
    std::snprintf(last_error, sizeof(last_error), "%s", text.c_str());
}

class Player final : public SoundPlayer {
public:
    explicit Player(int source) : source_(source) {}

    int IsPlaying() override { return audio_source_is_playing(source_) ? 1 : 0; }
    void Play() override { start(false); }
    void PlayLoop() override { start(true); }
    // Clearing paused_ makes the next Pause call halt the source again instead of resuming it.
    void Stop() override {
        audio_source_halt(source_);
        audio_source_set_position(source_, 0);
        paused_ = false;
    }
    void Pause() override {
        if (paused_) {
            paused_ = false;
            // The stored loop_ has to be passed again because audio_source_play overwrites the
            // source's loop flag on every call.
            audio_source_play(source_, loop_);
        } else {
            paused_ = true;
            audio_source_halt(source_);
        }
    }
    void SetVolume(float v) override { audio_source_set_volume(source_, audio_volume_curve(v)); }
    // Gives the mixer source back, which destroys its decoder, and then deletes the object, so the
    // pointer is dead once this returns.
    void Release() override {
        audio_source_release(source_);
        delete this;
    }

private:
    // A player that already runs keeps its place and only changes how it ends, so that play-once followed by
    // play-looped is one unbroken sound.
    void start(bool loop) {
        loop_ = loop;
        // Only a player that is neither running nor paused goes back to frame 0; a paused one
        // resumes from where it was halted.
        if (!audio_source_is_playing(source_) && !paused_) audio_source_set_position(source_, 0);
        paused_ = false;
        audio_source_play(source_, loop);
    }

    int source_;
    bool loop_ = false;
    bool paused_ = false;
};

// Hands the decoder over to a mixer source. A null decoder returns early without touching the
// error text, so the reason the caller recorded survives.
SoundPlayer* wrap(std::unique_ptr<audio::Decoder> decoder) {
    if (!decoder) return nullptr;
    int source = audio::source_claim(std::move(decoder));
    if (source < 0) {
        fail("no free sound source");
        return nullptr;
    }
    audio_source_set_volume(source, kVolumeMax);
    return new Player(source);
}

bool lib_initialize() {
    ready = audio_is_open();
    return ready;
}

void lib_uninitialize() {
    ready = false;
}

SoundPlayer* lib_create_from_memory(const void* data, uint32_t size, int) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!ready || !p) {
        fail("the sound library is not initialised");
        return nullptr;
    }
    // The size test comes first so that data shorter than the four-byte tag is not read past its
    // end.
    if (size >= 4 && std::memcmp(p, "OggS", 4) == 0) {
        std::string error;
        auto d = audio::make_ogg_memory_decoder(p, size, &error);
        if (!d) fail(error);
        return wrap(std::move(d));
    }
    WavFormat format;
    const uint8_t* samples;
    uint32_t bytes;
    if (!wav_parse(p, size, &format, &samples, &bytes)) {
        fail("the data is neither Ogg Vorbis nor PCM WAV");
        return nullptr;
    }
    // With owned false the decoder reads the caller's bytes in place, which is why they must stay
    // valid until Release.
    return wrap(audio::make_pcm_decoder(format, samples, bytes, false));
}

SoundPlayer* lib_create_from_file(const char* path, uint32_t offset, uint32_t size, int) {
    if (!ready || !path) {
        fail("the sound library is not initialised");
        return nullptr;
    }
    std::string error;
    auto d = audio::make_ogg_file_decoder(path, offset, size, &error);
    if (!d) fail(error + ": " + path);
    return wrap(std::move(d));
}

void lib_get_last_error(char* text) {
    std::snprintf(text, 512, "%s", last_error);
}

constexpr SoundLibrary library = {lib_initialize, lib_uninitialize, lib_create_from_file, lib_create_from_memory,
                                  lib_get_last_error};

} // namespace

const SoundLibrary* sound_library_load() {
    return hidden ? nullptr : &library;
}

void sound_library_hide(bool h) {
    hidden = h;
}

} // namespace plat
