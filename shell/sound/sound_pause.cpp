/*
 * Turns changes of the window's active flag into pause and resume steps for a sound pool, and
 * reads the sound settings from the system record. A pool keeps its own state, takes one step per
 * update and applies it to each sound in use.
 */
#include "shell/sound/sound_pause.hpp"

#include "platform/bytes.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/sound/game_sound.hpp"

SoundPauseStep sound_pause_step(SoundPauseState& s) {
    int32_t active = engine_config.window_active ? 1 : 0;
    SoundPauseStep step = SoundPauseStep::none;
    // The starting value -1 makes the first call just record the flag, without a step.
    if (!sound_setting_on(OFF_SYS_SAVE_RUN_INACTIVE) && s.prev_active != -1 && s.prev_active != active) {
        s.paused = !active;
        step = s.paused ? SoundPauseStep::pause : SoundPauseStep::resume;
    }
    s.prev_active = active;
    return step;
}

bool sound_pause_apply(const SoundPauseState& s, SoundPauseStep step, int32_t handle, uint8_t* held) {
    if (step == SoundPauseStep::resume) {
        // The same Pause call both pauses and continues, so calling it for an unmarked sound would
        // pause it instead.
        if (*held) VelaSound::Pause(handle);
        *held = 0;
        return true;
    }
    if (step == SoundPauseStep::pause || s.paused) {
        if (!*held && VelaSound::IsPlaying(handle)) {
            VelaSound::Pause(handle);
            *held = 1;
        }
        return true;
    }
    return false;
}

uint32_t sound_setting_u32(uint32_t offset) {
    // Volumes are 0-10; whatever else the record holds is taken as the nearest end, so the volume curve never sees
    // a value it cannot square.
    int32_t v = plat::rd_i32(sys_save, offset);
    // The value is compared as signed: a stored -1 gives 0, and 25 gives 10.
    return v < 0 ? 0 : v > int32_t{kSoundVolumeMax} ? kSoundVolumeMax : static_cast<uint32_t>(v);
}
bool sound_setting_on(uint32_t offset) {
    return plat::rd_u8(sys_save, offset) != 0;
}
