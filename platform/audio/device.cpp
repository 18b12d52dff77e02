// The output device: SDL's audio callback pulls the mix under the mixer's lock.
#include <SDL.h>

#include <string>

#include "platform/audio/mixer.hpp"
#include "platform/audio_test.hpp"
#include "platform/sys.hpp"

namespace plat {

namespace {

SDL_AudioDeviceID device = 0;
bool manual = false;
std::string error_text;
std::string driver_name;

void callback(void*, Uint8* stream, int len) {
    std::lock_guard g(audio::mixer_lock());
    audio::mixer_render_locked(reinterpret_cast<int16_t*>(stream), len / 4);
}

} // namespace

bool audio_open() {
    if (audio_is_open()) return true;
    error_text.clear();
    AllProcessors wide; // the output thread mixes beside the game thread, not on its processor
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_text = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    // SDL converts when the hardware wants another format, so the mix is always 44,100 Hz S16 stereo.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error_text = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* d = SDL_GetCurrentAudioDriver();
    driver_name = d ? d : "";
    audio::mixer_start();
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool audio_open_manual() {
    if (audio_is_open()) return false;
    manual = true;
    driver_name = "manual";
    audio::mixer_start();
    return true;
}

void audio_close() {
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for a running callback
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    manual = false;
    audio::mixer_stop();
}

bool audio_is_open() {
    return device != 0 || manual;
}

const char* audio_error() {
    return error_text.c_str();
}

bool audio_caps(AudioCaps* out) {
    if (!audio_is_open()) return false;
    *out = {kAudioRate, 2, 16, kAudioSources, driver_name.c_str()};
    return true;
}

void audio_render(int16_t* out, int frames) {
    std::lock_guard g(audio::mixer_lock());
    audio::mixer_render_locked(out, frames);
}

} // namespace plat
