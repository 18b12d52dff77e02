// Sound effects: 32 slots, a table of effects preloaded for the whole run, and the single slot that a new
// se_play_single replaces.
#include <cstring>

#include "shell/common/archive.hpp"
#include "shell/common/memory.hpp"
#include "shell/sound/game_sound.hpp"
#include "shell/sound/sound.hpp"
#include "shell/sound/sound_pause.hpp"

// Plays short sounds from a fixed pool of slots. A play call takes a free slot, creates a sound
// from memory and starts it; se_update then follows the window pause, applies a changed volume and
// frees the slots whose sound has ended. Sounds from the preload table borrow its buffers, while
// sounds loaded by label own theirs until the slot is stopped. se_init overwrites slots and table
// without releasing anything, so it belongs before the first play or after se_release_all.
SE_SLOT se_slot[kSeSlotCount];
SE_SLOT* se_single;
// While nonzero, the next se_update reapplies the volume setting and then clears it.
uint8_t se_volume_changed;
SE_PRELOAD se_preload_table[kSePreloadCount];
char se_folder[kBgmNameSize];
// Optional hook, called before the on/off and range checks of se_play, so it also receives ids
// that make no sound.
void (*se_play_seen)(SE_ID id) = nullptr;

namespace {

SoundPauseState se_pause;

// A setting of 7 gives 70. That equals what se_update computes for the starting gain of 100 (7 *
// 100 * 0.1), so a later volume pass causes no jump.
float se_start_volume() {
    return static_cast<float>(sound_setting_u32(OFF_SYS_SAVE_SE_VOLUME)) * 10.0f;
}

SE_SLOT* free_slot() {
    for (SE_SLOT& s : se_slot) {
        if (!s.used) return &s;
    }
    return nullptr;
}

// owned is the buffer that the slot must free when it stops, or null when the data belongs to
// someone else. The volume is set before Play so that the sound does not begin at another level.
void start(SE_SLOT* slot, int32_t handle, void* owned, uint32_t size) {
    slot->used = 1;
    slot->handle = handle;
    slot->gain = 100.0f;
    slot->started = 1;
    slot->held = 0;
    slot->data = owned;
    slot->size = size;
    VelaSound::SetVolume(handle, se_start_volume());
    VelaSound::Play(handle);
}

} // namespace

void se_init() {
    for (SE_SLOT& s : se_slot) s = SE_SLOT{-1, 0, 0.0f, 0, 0, nullptr, 0};
    for (SE_PRELOAD& p : se_preload_table) p = SE_PRELOAD{0, nullptr, 0, 0};
    se_single = nullptr;
    se_volume_changed = 0;
    se_pause = SoundPauseState();
}

// Takes the first unused entry and does nothing when the table is full. The same id preloaded
// twice fills two entries, of which se_play finds the first.
void se_preload(SE_ID id, const char* label) {
    for (SE_PRELOAD& p : se_preload_table) {
        if (p.used) continue;
        uint32_t size = cls_filectrl_size(label);
        // The 1024 zeroed bytes after the sound are not part of the size stored in the table.
        void* data = mem_alloc(size + 1024, label);
        if (!data) return;
        std::memset(data, 0, size + 1024);
        if (!size || !cls_filectrl_load_into(label, data)) {
            mem_free(data); // a missing label preloads nothing
            return;
        }
        p = SE_PRELOAD{id, data, size, 1};
        return;
    }
}

void se_preload_id(SE_ID id) {
    if (id >= 0 && id < kSeIdCount) se_preload(id, se_id_label[id]);
}

void se_preload_sys() {
    constexpr SE_ID ids[] = {SEID_SYS_SEL, SEID_SYS_CANCEL, SEID_SYS_YAZI,  SEID_SYS_PT_OK, SEID_MA_OK,
                             SEID_MA_SEL,  SEID_MA_ERR,     SEID_MA_CANCEL, SEID_JT_KABE,   SEID_PF_ZAN};
    for (SE_ID id : ids) se_preload_id(id);
}

void se_play(SE_ID id) {
    if (se_play_seen) se_play_seen(id);
    if (!sound_setting_on(OFF_SYS_SAVE_SE_ON) || id < 0 || id >= kSeIdCount) return;
    // A preloaded effect plays from its shared buffer; any other id is loaded from its label again
    // at each play.
    for (const SE_PRELOAD& p : se_preload_table) {
        if (p.used && p.id == id) return se_play_mem(p.data, p.size);
    }
    se_play_label(se_id_label[id]);
}

void se_play_mem(const void* data, uint32_t size) {
    SE_SLOT* slot = free_slot();
    // With every slot busy the new sound is dropped; none that plays is cut off for it.
    if (!slot) return;
    int32_t h = VelaSound::CreateFromMemory(data, size);
    // The null owner keeps se_slot_stop from freeing the caller's buffer, which for a preloaded
    // effect serves later plays as well.
    if (h >= 0) start(slot, h, nullptr, 0);
}

SE_SLOT* se_play_label(const char* label) {
    SE_SLOT* slot = free_slot();
    if (!slot || !cls_filectrl_exists(label)) return nullptr;
    void* data = cls_filectrl_load(label);
    if (!data) return nullptr;
    uint32_t size = cls_filectrl_size(label);
    int32_t h = VelaSound::CreateFromMemory(data, size);
    if (h < 0) {
        // No slot has taken the buffer yet, so it has to be freed here.
        mem_free(data);
        return nullptr;
    }
    start(slot, h, data, size);
    return slot;
}

void se_play_single(const char* label) {
    // The previous single sound is stopped even when effects are switched off and no new one
    // follows.
    if (se_single) se_slot_stop(se_single);
    se_single = sound_setting_on(OFF_SYS_SAVE_SE_ON) ? se_play_label(label) : nullptr;
}

void se_stop_single() {
    if (se_single) se_slot_stop(se_single);
    se_single = nullptr;
}

void se_slot_stop(SE_SLOT* slot) {
    // A repeated stop ends here, so the handle is released and the buffer freed only once.
    if (!slot->used) return;
    slot->used = 0;
    VelaSound::Stop(slot->handle);
    VelaSound::Release(slot->handle);
    slot->handle = -1;
    slot->held = 0;
    if (slot->data) mem_free(slot->data);
    slot->data = nullptr;
    slot->size = 0;
    // Otherwise se_single could point at a slot that a later sound has reused, and the next
    // se_play_single would cut that sound off.
    if (se_single == slot) se_single = nullptr;
}

void se_stop_all() {
    for (SE_SLOT& s : se_slot) se_slot_stop(&s);
}

void se_release_all() {
    // Playing slots may still refer to preload buffers, so they are stopped before the table is
    // freed.
    se_stop_all();
    for (SE_PRELOAD& p : se_preload_table) {
        mem_free(p.data);
        p = SE_PRELOAD{0, nullptr, 0, 0};
    }
}

void se_update() {
    SoundPauseStep step = sound_pause_step(se_pause);
    for (SE_SLOT& s : se_slot) {
        // Skipping the rest matters for paused sounds: one that does not report as playing would
        // otherwise be taken for finished and freed.
        if (!s.used || sound_pause_apply(se_pause, step, s.handle, &s.held)) continue;
        bool playing = VelaSound::IsPlaying(s.handle) != 0;
        if (se_volume_changed) {
            VelaSound::SetVolume(s.handle,
                                 static_cast<float>(sound_setting_u32(OFF_SYS_SAVE_SE_VOLUME)) * s.gain * 0.1f);
        }
        if (!playing && s.started) se_slot_stop(&s);
    }
    se_volume_changed = 0;
}

void se_play_sys_ok() {
    se_play(SEID_SYS_OK);
}
void se_play_ok() {
    se_play_sys_ok();
}
void se_play_sys_cancel() {
    se_play(SEID_SYS_CANCEL);
}
void se_play_sys_err() {
    se_play(SEID_SYS_ERR);
}
void se_play_takara() {
    se_play(SEID_PF_TAKARA);
}
void se_play_agari() {
    se_play(SEID_PF_AGARI);
}
void se_play_lvup() {
    se_play(SEID_PF_LVUP);
}
void se_play_les_up() {
    se_play(SEID_PF_LES_UP);
}
void se_play_noroi() {
    se_play(SEID_PF_NOROI);
}
void se_play_kagi() {
    se_play(SEID_PF_KAGI);
}
void se_play_kaifuku() {
    se_play(SEID_PF_KAIFUKU);
}
void se_play_toru() {
    se_play(SEID_TORU);
}
void se_play_oku() {
    se_play(SEID_OKU);
}
void se_play_hanasu() {
    se_play(SEID_HANASU);
}
void se_play_ma_ok() {
    se_play(SEID_MA_OK);
}
void se_play_pow_up() {
    se_play(SEID_PF_POW_UP);
}
