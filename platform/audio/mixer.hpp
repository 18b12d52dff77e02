// The mixer's sources and its lock, shared by the device, the buffer sources and the library's players.
#pragma once
#include <memory>
#include <mutex>

#include "platform/audio/decoder.hpp"

namespace plat::audio {

// The lock between the game thread and the device's callback; every source call and every mix hold it.
std::mutex& mixer_lock();

// Claims a free source for the decoder; -1 when the mixer is closed or all sources are taken.
int source_claim(std::unique_ptr<Decoder> decoder);
// Whether the mixer accepts sources (a device or the manual mode is open).
bool mixer_running();
void mixer_start();
void mixer_stop(); // releases every source
// Mixes into interleaved stereo; the caller holds the lock.
void mixer_render_locked(int16_t* out, int frames);

} // namespace plat::audio
