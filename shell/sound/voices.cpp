// Voices: three channels used as a ring; a voice replaces the one on the current channel, and only voice_stop
// moves the ring on.
#include <cstring>

#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sound/sound_pause.hpp"

// Plays voice clips loaded by label, each channel owning the buffer of its clip. voice_play
// empties the current channel before reusing it, while voice_stop ends its voice and steps to the
// next channel. When a clip ends by itself, voice_update releases the sound but leaves the buffer,
// which is freed by the next play on that channel or by voice_release_all. voice_last stays on the
// channel loaded last, so voice_is_finished can still answer after the sound is gone.
VOICE_CHANNEL voice_channel[kVoiceChannelCount];
int32_t voice_ring;
VOICE_CHANNEL* voice_last;
uint8_t voice_volume_changed;

namespace {

SoundPauseState voice_pause;

// Leaves used, finished and the data buffer to the caller.
void release_sound(VOICE_CHANNEL& ch) {
    VelaSound::Stop(ch.handle);
    VelaSound::Release(ch.handle);
    ch.handle = -1;
    ch.held = 0;
}

} // namespace

void voice_init() {
    for (VOICE_CHANNEL& ch : voice_channel) ch = VOICE_CHANNEL{-1, 0, 0.0f, 0, 0, 0, nullptr, 0};
    voice_ring = 0;
    voice_last = nullptr;
    voice_volume_changed = 0;
    voice_pause = SoundPauseState();
}

int voice_play(const char* label) {
    VOICE_CHANNEL& ch = voice_channel[voice_ring];
    // The channel is emptied before the label and the setting are checked, so a missing label or
    // switched-off voices still silence its old voice.
    if (ch.handle >= 0) release_sound(ch);
    ch.used = 0;
    if (ch.data) mem_free(ch.data);
    ch.data = nullptr;
    ch.size = 0;
    if (!cls_filectrl_exists(label) || !sound_setting_on(OFF_SYS_SAVE_VOICE_ON)) return 0;
    uint32_t size = cls_filectrl_size(label);
    void* data = mem_alloc(size + 1024, label);
    if (!data) return 0;
    std::memset(data, 0, size + 1024);
    cls_filectrl_load_into(label, data);
    ch.data = data;
    ch.size = size;
    // Set before the sound is created, so that a failed creation is also visible to
    // voice_is_finished.
    voice_last = &ch;
    int32_t h = VelaSound::CreateFromMemory(data, size);
    if (h < 0) {
        ch.finished = 1; // nothing plays, so nothing would ever finish it for voice_is_finished
        return 0;
    }
    ch.handle = h;
    ch.used = 1;
    ch.gain = 100.0f;
    ch.started = 1;
    ch.finished = 0;
    VelaSound::SetVolume(h, static_cast<float>(sound_setting_u32(OFF_SYS_SAVE_VOICE_VOLUME)) * 10.0f);
    VelaSound::Play(h);
    return 1;
}

void voice_stop() {
    VOICE_CHANNEL& ch = voice_channel[voice_ring];
    // A voice that already ended by itself has used cleared by voice_update, so stopping it does
    // not move the ring.
    if (!ch.used) return;
    ch.finished = 1;
    ch.used = 0;
    release_sound(ch);
    voice_ring = (voice_ring + 1) % kVoiceChannelCount;
}

int voice_is_finished() {
    // Before any voice has been loaded the answer is 1, so a caller waiting for the end does not
    // hang.
    return voice_last ? voice_last->finished : 1;
}

void voice_release_all() {
    for (VOICE_CHANNEL& ch : voice_channel) {
        if (ch.used) release_sound(ch);
        ch.used = 0;
        if (ch.data) mem_free(ch.data);
        ch.data = nullptr;
        ch.size = 0;
    }
}

void voice_update() {
    SoundPauseStep step = sound_pause_step(voice_pause);
    for (VOICE_CHANNEL& ch : voice_channel) {
        if (!ch.used || sound_pause_apply(voice_pause, step, ch.handle, &ch.held)) continue;
        if (voice_volume_changed) {
            VelaSound::SetVolume(ch.handle,
                                 static_cast<float>(sound_setting_u32(OFF_SYS_SAVE_VOICE_VOLUME)) * ch.gain * 0.1f);
        }
        if (!VelaSound::IsPlaying(ch.handle)) {
            ch.finished = 1;
            if (ch.started) {
                ch.used = 0;
                release_sound(ch);
            }
        }
    }
    voice_volume_changed = 0;
}
