// Music: three channels used as a ring, each streaming one file of the music folder, with fades counted in the
// frame clock's steps.
#include <cstdio>
#include <cstring>

#include "shell/common/frame_clock.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sound/sound_pause.hpp"

// Plays one piece at a time in the channel at bgm_ring and changes its volume over time.
// bgm_play_file replaces what that channel holds, and bgm_stop releases it and moves the ring on.
// bgm_current and bgm_handle follow the playing channel and are reset on release. bgm_update,
// called regularly, applies pauses, setting changes and fades. bgm_init must come first, since a
// zeroed handle would name sound 0.
BGM_CHANNEL bgm_channel[kBgmChannelCount];
int32_t bgm_ring;
char bgm_folder[kBgmNameSize];
int32_t bgm_handle;
BGM_CHANNEL* bgm_current;
char bgm_last_name[kBgmNameSize];
// Unlike bgm_last_name, this survives bgm_stop, so bgm_replay can bring the piece back.
char bgm_replay_name[kBgmNameSize];
uint8_t bgm_volume_changed;

namespace {

SoundPauseState bgm_pause;

float bgm_setting() {
    return static_cast<float>(sound_setting_u32(OFF_SYS_SAVE_BGM_VOLUME));
}

void copy_name(char* dst, const char* src) {
    std::snprintf(dst, kBgmNameSize, "%s", src);
}

// The channel's name and fade are left behind. Nothing uses them, because bgm_is_current goes
// through bgm_current and bgm_update skips unused channels.
void release_sound(BGM_CHANNEL& ch) {
    if (ch.handle >= 0) {
        VelaSound::Stop(ch.handle);
        VelaSound::Release(ch.handle);
    }
    if (bgm_current == &ch) {
        bgm_current = nullptr;
        bgm_handle = -1;
    }
    ch.handle = -1;
    ch.used = 0;
    ch.held = 0;
}

void advance_fade(BGM_CHANNEL& ch) {
    BGM_FADE& f = ch.fade;
    // Taken before the step, so a fade ends one call after reaching its full length. With 1920
    // units and steps of 16, call 120 sets the last volume and call 121 finishes.
    bool complete = f.elapsed >= f.duration;
    f.elapsed += frame_step();
    if (f.elapsed > f.duration) f.elapsed = f.duration;
    // A fade of no length keeps the volume and only finishes.
    auto set = [&](int32_t part) {
        if (f.duration > 0) {
            // With base 100, setting 8 and 480 of 1920 units, a fade-in gives 480 * 100 / 1920 =
            // 25, then 25 * 8 * 0.1 = 20. At its end it reaches 80, the normal volume.
            VelaSound::SetVolume(ch.handle, static_cast<float>(part) * f.base / static_cast<float>(f.duration) *
                                                bgm_setting() * 0.1f);
        }
    };
    switch (f.mode) {
    case kFadeIn:
        set(f.elapsed);
        if (complete) f.mode = kFadeDone;
        break;
    case kFadeDown:
        set(f.duration - f.elapsed);
        if (complete) f.mode = kFadeDone; // the music plays on, silent
        break;
    case kFadeOut:
        set(f.duration - f.elapsed);
        // Stops the channel at bgm_ring, which is this one, since start_fade works on bgm_current.
        if (complete) bgm_stop();
        break;
    default:
        break;
    }
}

void start_fade(int32_t duration, int32_t mode) {
    if (bgm_handle < 0 || !bgm_current) return;
    BGM_FADE& f = bgm_current->fade;
    f.base = bgm_current->gain;
    f.elapsed = 0;
    f.duration = duration;
    f.mode = mode;
}

} // namespace

// Releases no sounds, so channels still playing need bgm_release_all first.
void bgm_init() {
    for (BGM_CHANNEL& ch : bgm_channel) {
        std::memset(&ch, 0, sizeof(ch));
        ch.handle = -1;
    }
    bgm_folder[0] = bgm_last_name[0] = bgm_replay_name[0] = '\0';
    bgm_ring = 0;
    bgm_handle = -1;
    bgm_current = nullptr;
    bgm_volume_changed = 0;
    bgm_pause = SoundPauseState();
}

// The old piece is released and the names stored before the setting is checked. With music off,
// the call therefore silences the old piece, and a later bgm_replay starts the new one.
void bgm_play_file(const char* file_name, int once) {
    char name[kBgmNameSize];
    copy_name(name, file_name); // the caller may pass one of the names this overwrites (bgm_replay does)
    BGM_CHANNEL& ch = bgm_channel[bgm_ring];
    release_sound(ch);
    copy_name(bgm_last_name, name);
    copy_name(bgm_replay_name, name);
    copy_name(ch.name, name);
    if (!sound_setting_on(OFF_SYS_SAVE_BGM_ON)) return;
    // Fits the longest case exactly: 255 + 1 + 255 characters and the closing zero make 512.
    char path[2 * kBgmNameSize];
    if (bgm_folder[0]) {
        std::snprintf(path, sizeof(path), "%s\\%s", bgm_folder, name);
    } else {
        std::snprintf(path, sizeof(path), "%s", name);
    }
    int32_t h = VelaSound::CreateFromFile(path);
    if (h < 0) return;
    ch.handle = h;
    ch.gain = 100.0f;
    ch.used = 1;
    bgm_current = &ch;
    bgm_handle = h;
    // Keeps an old fade in this channel from acting on the new piece.
    ch.fade = BGM_FADE{100.0f, 0, 0, kFadeNone};
    VelaSound::SetVolume(h, bgm_setting() * 10.0f);
    VelaSound::Play(h);
    if (!once) VelaSound::PlayLoop(h);
}

void bgm_play_track(BGM_TRACK id) {
    if (id >= 0 && id < kBgmTrackCount) bgm_play_file(bgm_track_file[id], 0);
}

void bgm_play_ending() {
    bgm_play_file("qx_ending.ogg", 1);
}

// Asking again for the playing track does not restart it. If it could not be started, bgm_current
// is null and each request tries again.
void bgm_request(BGM_TRACK id) {
    if (id >= 0 && id < kBgmTrackCount && !bgm_is_track(id)) bgm_play_track(id);
}

int bgm_is_track(BGM_TRACK id) {
    if (id < 0 || id >= kBgmTrackCount) return 0;
    return bgm_is_current(bgm_track_file[id]);
}

int bgm_is_current(const char* name) {
    return bgm_current && std::strcmp(bgm_current->name, name) == 0 ? 1 : 0;
}

void bgm_fade_in(int32_t duration) {
    start_fade(duration, kFadeIn);
}
void bgm_fade_down(int32_t duration) {
    start_fade(duration, kFadeDown);
}
// Only starts the fade; the release comes later, from bgm_update.
void bgm_fade_out() {
    start_fade(kBgmFadeOutTime, kFadeOut);
}

void bgm_stop() {
    bgm_last_name[0] = '\0';
    BGM_CHANNEL& ch = bgm_channel[bgm_ring];
    if (!ch.used) return;
    release_sound(ch);
    bgm_ring = (bgm_ring + 1) % kBgmChannelCount;
}

void bgm_replay() {
    if (bgm_replay_name[0]) bgm_play_file(bgm_replay_name, 0);
}

// Keeps the ring position and the names, so bgm_replay still works afterwards.
void bgm_release_all() {
    for (BGM_CHANNEL& ch : bgm_channel) {
        if (ch.used) release_sound(ch);
    }
    bgm_handle = -1;
}

void bgm_update() {
    // Worked out once per call, so the channels all act on the same pause step. A channel that
    // sound_pause_apply claims is skipped, which also freezes its fade.
    SoundPauseStep step = sound_pause_step(bgm_pause);
    for (BGM_CHANNEL& ch : bgm_channel) {
        if (!ch.used || sound_pause_apply(bgm_pause, step, ch.handle, &ch.held)) continue;
        // Must come before advance_fade, which replaces this full volume with the faded one while
        // a fade is running.
        if (bgm_volume_changed) VelaSound::SetVolume(ch.handle, bgm_setting() * ch.gain * 0.1f);
        advance_fade(ch);
    }
    bgm_volume_changed = 0;
}
