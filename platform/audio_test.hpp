// Test-only control of the sound output: a mixer without a device that the test renders by hand, and a switch
// that hides the sound library so that the buffer path runs.
#pragma once
#include <cstdint>

namespace plat {

// Opens the mixer without a device; the mix advances only through audio_render.
bool audio_open_manual();
// Mixes `frames` stereo frames into `out` (2 x frames values).
void audio_render(int16_t* out, int frames);
void sound_library_hide(bool hidden);
// Sources in use, to check that nothing leaks.
int audio_sources_in_use();

} // namespace plat
