// The sound device and the sound-effect, voice and music services, as the engine, the frame loop and the state
// machine use them.
#pragma once
#include <cstdint>

void bgm_stop();
void bgm_request(int32_t track);
void voice_stop();

namespace GameSound {
bool Initialize();
void Release();
} // namespace GameSound

void bgm_init();
void se_init();
void voice_init();
void se_preload_sys();
void se_update();
void bgm_update();
void voice_update();
void se_stop_all();
void bgm_release_all();
void voice_release_all();
