// The game's sounds: effects by SE_ID, voices by archive label, music by BGM_TRACK, each in a small pool of slots
// over the sound objects. The settings (volumes 0-10, on/off switches, running while inactive) come from SYS_SAVE.
#pragma once
#include <cstdint>

#include "shell/sound/sound_tables.hpp"

constexpr int kSeSlotCount = 32;
constexpr int kSePreloadCount = 40;
constexpr int kVoiceChannelCount = 3;
constexpr int kBgmChannelCount = 3;
constexpr int kBgmNameSize = 256;
constexpr int32_t kBgmFadeOutTime = 1920; // frame-step units: 2 seconds at 60 frames per second

struct SE_SLOT {
    int32_t handle; // -1 none
    uint8_t used;
    float gain;
    uint8_t started;
    uint8_t held; // paused by the pool while the window is inactive
    void* data;   // owned, for sounds loaded by label
    uint32_t size;
};

struct SE_PRELOAD {
    int32_t id;
    void* data;
    uint32_t size;
    uint8_t used;
};

struct VOICE_CHANNEL {
    int32_t handle;
    uint8_t used;
    float gain;
    uint8_t started;
    uint8_t finished;
    uint8_t held;
    void* data;
    uint32_t size;
};

enum BgmFadeMode : int32_t { kFadeNone = 0, kFadeIn = 1, kFadeDown = 2, kFadeOut = 3, kFadeDone = 4 };

struct BGM_FADE {
    float base;
    int32_t elapsed;
    int32_t duration;
    int32_t mode;
};

struct BGM_CHANNEL {
    int32_t handle;
    uint8_t used;
    uint8_t held;
    float gain;
    char name[kBgmNameSize];
    BGM_FADE fade;
};

extern SE_SLOT se_slot[kSeSlotCount];
extern SE_SLOT* se_single;
extern uint8_t se_volume_changed;
extern SE_PRELOAD se_preload_table[kSePreloadCount];
// Set to "se" at start; the effects themselves come from the archives.
extern char se_folder[kBgmNameSize];

extern VOICE_CHANNEL voice_channel[kVoiceChannelCount];
extern int32_t voice_ring;
extern VOICE_CHANNEL* voice_last;
extern uint8_t voice_volume_changed;

extern BGM_CHANNEL bgm_channel[kBgmChannelCount];
extern int32_t bgm_ring;
// Set to "bgm" at start, after bgm_init.
extern char bgm_folder[kBgmNameSize];
extern int32_t bgm_handle;
extern BGM_CHANNEL* bgm_current;
extern char bgm_last_name[kBgmNameSize];
extern char bgm_replay_name[kBgmNameSize];
extern uint8_t bgm_volume_changed;

void se_init();
void se_preload(SE_ID id, const char* label);
void se_preload_id(SE_ID id);
void se_preload_sys();
void se_play(SE_ID id);
// Test seam: when set, se_play first reports every id it is asked to play. Null in the game.
extern void (*se_play_seen)(SE_ID id);
void se_play_mem(const void* data, uint32_t size);
SE_SLOT* se_play_label(const char* label);
void se_play_single(const char* label);
void se_stop_single();
void se_slot_stop(SE_SLOT* slot);
void se_stop_all();
// At the game's end: every slot stopped and the preloaded effects given back.
void se_release_all();
void se_update();
void se_play_sys_ok();
void se_play_ok();
void se_play_sys_cancel();
void se_play_sys_err();
void se_play_takara();
void se_play_agari();
void se_play_lvup();
void se_play_les_up();
void se_play_noroi();
void se_play_kagi();
void se_play_kaifuku();
void se_play_toru();
void se_play_oku();
void se_play_hanasu();
void se_play_ma_ok();
void se_play_pow_up();

void voice_init();
int voice_play(const char* label);
void voice_stop();
int voice_is_finished();
void voice_release_all();
void voice_update();

void bgm_init();
void bgm_play_file(const char* name, int once);
void bgm_play_track(BGM_TRACK id);
void bgm_play_ending();
void bgm_request(BGM_TRACK id);
int bgm_is_track(BGM_TRACK id);
int bgm_is_current(const char* name);
void bgm_fade_in(int32_t duration);
void bgm_fade_down(int32_t duration);
void bgm_fade_out();
void bgm_stop();
void bgm_replay();
void bgm_release_all();
void bgm_update();
