// Sound output: one device at 44,100 Hz, 16-bit stereo, a mixer of 64 sources, and the sound library that plays
// Ogg Vorbis and WAV data from memory or streamed from a region of a file. Everything here is built in; nothing
// is loaded from the game folder.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

constexpr int kAudioRate = 44100;
constexpr int kAudioSources = 64;
// Source volumes are attenuations in hundredths of a decibel: 0 is full volume, -10,000 silence.
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kVolumeMin = -10000;

// Opens the output device; false (with a reason in audio_error()) when there is none, and the game stays silent.
bool audio_open();
void audio_close();
bool audio_is_open();
const char* audio_error();

// What the output offers, for the device report.
struct AudioCaps {
    uint32_t rate;
    uint32_t channels;
    uint32_t bits;
    uint32_t sources;
    const char* driver;
};
bool audio_caps(AudioCaps* out);

// PCM format of WAV data.
struct WavFormat {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint32_t bytes_per_sec;
    uint16_t block_align;
    uint16_t bits;
};
// Walks a RIFF/WAVE image for its "fmt " and "data" chunks (pad bytes after odd chunks honoured, every size checked
// against the image; samples cut short are taken as far as they go). False when the image is damaged or the samples are
// not 8- or 16-bit PCM in 1 or 2 channels.
bool wav_parse(const void* data, size_t size, WavFormat* format, const uint8_t** samples, uint32_t* sample_bytes);

// Buffer sources: a copy of PCM samples, played by the mixer. -1 when there is no device, no free source or the
// format is unusable.
int audio_buffer_create(const WavFormat& format, const void* samples, uint32_t bytes);
void audio_source_play(int source, bool loop); // from the current position
void audio_source_halt(int source);            // stops and keeps the position
bool audio_source_is_playing(int source);
uint64_t audio_source_position(int source); // in sample frames of the source
void audio_source_set_position(int source, uint64_t frame);
void audio_source_set_volume(int source, int32_t hundredths_db);
void audio_source_release(int source);

// The volume curve of the whole program: 0-100 to -(100 - v)^2 hundredths of a decibel.
int32_t audio_volume_curve(float v);

// A player of the sound library. Pause toggles between paused and playing; Release ends the object.
class SoundPlayer {
public:
    virtual int IsPlaying() = 0;
    virtual void Play() = 0;     // once
    virtual void PlayLoop() = 0; // looped without end
    virtual void Stop() = 0;     // and rewind
    virtual void Pause() = 0;
    virtual void SetVolume(float v) = 0; // 0-100
    virtual void Release() = 0;

protected:
    virtual ~SoundPlayer() = default;
};

// The sound library's entry points.
struct SoundLibrary {
    bool (*initialize)();
    void (*uninitialize)();
    // Streams `size` bytes of Ogg Vorbis or WAV data at `offset` in the file at `path`; null on failure.
    SoundPlayer* (*create_from_file)(const char* path, uint32_t offset, uint32_t size, int flag);
    // Plays data that the caller keeps valid while the player lives; null on failure.
    SoundPlayer* (*create_from_memory)(const void* data, uint32_t size, int flag);
    void (*get_last_error)(char* text); // 512 bytes
};
// The library, or null while a test has hidden it.
const SoundLibrary* sound_library_load();

} // namespace plat
