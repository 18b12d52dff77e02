// The pause that follows the window's activation, shared by the three sound pools. Only what plays is paused, it
// is marked, and only marked sounds are resumed; a sound started while the pool is paused is paused too.
#pragma once
#include <cstdint>

#include "shell/common/sys_save_layout.hpp"

enum class SoundPauseStep { none, pause, resume };

struct SoundPauseState {
    int32_t prev_active = -1;
    bool paused = false;
};

// Reads the window's active flag once per frame; the toggle of this frame, if any.
SoundPauseStep sound_pause_step(SoundPauseState& state);
// Applies this frame's step to one sound; true when the pool's own work is to be skipped for it.
bool sound_pause_apply(const SoundPauseState& state, SoundPauseStep step, int32_t handle, uint8_t* held);
// The settings the pools read: a volume (0-10, clamped) and a switch.
constexpr uint32_t kSoundVolumeMax = 10;
uint32_t sound_setting_u32(uint32_t offset);
bool sound_setting_on(uint32_t offset);
