// The engine's sound device and its table of sound objects, addressed by handle (the record's index; -1 none).
#pragma once
#include <cstdint>

#include "platform/audio.hpp"
#include "platform/fs.hpp"

struct ENGINE_FILE;

constexpr int kSoundObjectCount = 64;
constexpr int kSoundBufferSlots = 32;

struct VELA_SOUND {
    uint8_t used;
    int32_t ref_count;
    char name[260];                     // the file path, or "CreateFromMemory"
    int32_t buffers[kSoundBufferSlots]; // mixer sources of buffer sounds; only the first is filled
    int32_t buffer_count;
    uint64_t saved_position;
    uint8_t loop;
    uint8_t paused;
    ENGINE_FILE* file;         // open while a file sound is being made
    plat::SoundPlayer* player; // the sound library's player, or null for a buffer sound
};

class GameSound {
public:
    static bool Initialize();
    static void Release();
    static void CheckCaps(plat::File* file);
    static void LogCaps();
    // A buffer sound of WAV data in the record's first buffer slot; false when the data is unusable.
    static bool CreateBuffer(VELA_SOUND* rec, const void* data, uint32_t size);
};

class VelaSound {
public:
    static void LoadAyame();
    static int CreateFromFile(const char* path);
    static int CreateFromMemory(const void* data, uint32_t size);
    static void Play(int handle);
    static void PlayLoop(int handle);
    static void Stop(int handle);
    static void Pause(int handle);
    static int IsPlaying(int handle);
    static void SetVolume(int handle, float volume);
    static void Release(int handle);
    static bool ParseWav(const void* data, uint32_t size, plat::WavFormat* format, const uint8_t** samples,
                         uint32_t* sample_bytes);
};

// The device state, for the environment report and the tests.
bool sound_device_ready();
bool sound_library_ready();
const VELA_SOUND* sound_object(int handle);
