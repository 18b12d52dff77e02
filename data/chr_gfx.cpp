/*
 * Keeps the pictures of unit kinds in a fixed array, loading them on request and letting them go
 * after a time without requests. The getters look the kind up, load it in their own mode when
 * absent and set its age fresh, while the aging step wears that age down to a release. All loops
 * stop at chr_gfx_used, so an entry must lie below it to be found, aged or released.
 */
#include "data/chr_gfx.hpp"

#include <cstring>
#include <initializer_list>

#include "castle/castle_services.hpp"
#include "data/para_dat.hpp"
#include "gfx/texture_pool.hpp"
#include "shell/common/archive.hpp"

CHR_GFX chr_gfx_cache[kChrGfxCount];
int32_t chr_gfx_used = 0;

namespace {

// The castle's scenery kinds stay loaded for the whole stage.
constexpr int32_t kNeverAge[] = {661, 678, 679, 680, 737, 738};

bool never_ages(uint32_t kind) {
    for (int32_t k : kNeverAge)
        if (static_cast<uint32_t>(k) == kind) return true;
    return false;
}

// A null or empty label or a missing file gives null, so an optional picture is simply left out.
TEX_DATA* load_if_present(const char* label) {
    return label && label[0] && cls_filectrl_exists(label) ? tex_load(label) : nullptr;
}

void release(CHR_GFX& e) {
    for (TEX_DATA* t : {e.main, e.room, e.field, e.small_z, e.small_zk, e.extra}) tex_release(t);
    // kChrGfxFree is 0, so the blank entry is free for chr_gfx_slot_alloc again.
    e = CHR_GFX{};
}

} // namespace

// Reuses a freed entry before extending the used range. The entry is not marked as taken; it stays
// free until the caller sets its state.
CHR_GFX* chr_gfx_slot_alloc() {
    for (int32_t i = 0; i < chr_gfx_used; i++)
        if (chr_gfx_cache[i].state == kChrGfxFree) return &chr_gfx_cache[i];
    if (chr_gfx_used >= kChrGfxCount) return nullptr;
    return &chr_gfx_cache[chr_gfx_used++];
}

CHR_GFX* chr_gfx_find(int32_t kind) {
    for (int32_t i = 0; i < chr_gfx_used; i++) {
        CHR_GFX& e = chr_gfx_cache[i];
        if (e.state != kChrGfxFree && e.kind == static_cast<uint32_t>(kind)) return &e;
    }
    return nullptr;
}

// Mode 2 loads the field picture alone, mode 1 the main image alone, and mode 0 the main image
// with the optional pictures. A kind already cached is left untouched.
void chr_gfx_load(int32_t kind, int32_t mode) {
    if (chr_gfx_find(kind)) return;
    CHR_GFX* e = chr_gfx_slot_alloc();
    if (!e) return; // all 1,000 in use: nothing to write into
    *e = CHR_GFX{};
    if (mode == 2) {
        e->field = load_if_present(chr_cid_nora(kind));
        e->kind = static_cast<uint32_t>(kind);
        // Set even when no picture was found, so later requests find the entry and do not search
        // for the file again.
        e->state = kChrGfxSingle;
        return;
    }
    e->main = tex_load(chr_cid_sd(kind));
    if (!e->main) return; // the entry stays free
    if (mode == 0) {
        const int32_t room_type = siro_parts_room_type(kind);
        if (room_type >= 1) e->room = load_if_present(siro_parts_cid(room_type));
        e->field = load_if_present(chr_cid_nora(kind));
        e->small_z = load_if_present(chr_cid_z_sd(kind));
        e->small_zk = load_if_present(chr_cid_zk_sd(kind));
    }
    e->kind = static_cast<uint32_t>(kind);
    // The state is set only after the main image has loaded, so chr_gfx_find never returns a
    // failed load.
    e->state = kChrGfxFull;
}

CHR_GFX* chr_gfx_get(int32_t kind) {
    CHR_GFX* e = chr_gfx_find(kind);
    // An entry from mode 2 has no main image, so it is released and the kind loaded again in full.
    if (e && e->state == kChrGfxSingle) {
        release(*e);
        e = nullptr;
    }
    if (!e) {
        chr_gfx_load(kind, 0);
        e = chr_gfx_find(kind);
    }
    if (e) e->age = kChrGfxFreshAge;
    return e;
}

CHR_GFX* chr_gfx_get_main(int32_t kind) {
    CHR_GFX* e = chr_gfx_find(kind);
    if (!e) {
        chr_gfx_load(kind, 1);
        e = chr_gfx_find(kind);
    }
    if (e) e->age = kChrGfxFreshAge;
    return e;
}

CHR_GFX* chr_gfx_get_single(int32_t kind) {
    CHR_GFX* e = chr_gfx_find(kind);
    if (!e) {
        chr_gfx_load(kind, 2);
        e = chr_gfx_find(kind);
    }
    if (e) e->age = kChrGfxFreshAge;
    return e;
}

void chr_gfx_age_tick() {
    for (int32_t i = 0; i < chr_gfx_used; i++) {
        CHR_GFX& e = chr_gfx_cache[i];
        if (e.state == kChrGfxFree || never_ages(e.kind)) continue;
        if (e.age == 0) {
            release(e);
            // Stopping here keeps each step to one release; the entries behind it wait for a later
            // step.
            return;
        }
        e.age--;
    }
}

void chr_gfx_release_single() {
    for (int32_t i = 0; i < chr_gfx_used; i++)
        if (chr_gfx_cache[i].state == kChrGfxSingle) release(chr_gfx_cache[i]);
}

void chr_gfx_release_all() {
    for (int32_t i = 0; i < chr_gfx_used; i++) release(chr_gfx_cache[i]);
    chr_gfx_used = 0;
}

void chr_gfx_reset() {
    std::memset(static_cast<void*>(chr_gfx_cache), 0, sizeof(chr_gfx_cache));
    chr_gfx_used = 0;
}
