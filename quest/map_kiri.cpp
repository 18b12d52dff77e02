/*
 * Switches the fog on and off by the encounter phase kept in SYS_PARA, owns its sprite and
 * textures, and turns its two counters into opacity and drift. map_setup calls map_kiri_create and
 * map_teardown calls map_kiri_release; between them map_kiri_update also refreshes the picture
 * cache, fog or not.
 */
#include "quest/map_kiri.hpp"

#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_strip.hpp"

MAP_KIRI map_kiri;

namespace {
constexpr int32_t kFogPriority = 2;
constexpr int32_t kFogDrift = 1024;
} // namespace

void map_kiri_update() {
    if (!map_strip_active) return;
    if (sys_para && plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) == 0) {
        const uint32_t phase = plat::rd_u32(sys_para, SP::OFF_ENCOUNTER_PHASE);
        // Tested against running so that the counters restart once per fog, not on each frame of
        // the phase.
        if (phase != 0 && !map_kiri.running) {
            map_kiri.running = 1;
            map_kiri.elapsed = map_kiri.scroll = 0;
        }
        // Phase 2 ends the fog; unless it is set back to 0, the next update would start the fog
        // again.
        if (phase == 2) {
            map_kiri.running = 0;
            plat::wr_u32(sys_para, SP::OFF_ENCOUNTER_PHASE, 0);
        }
    }
    map_col_refresh();
}

void map_kiri_reset() {
    map_kiri.running = 0;
    map_kiri.elapsed = map_kiri.scroll = 0;
}

void map_kiri_create() {
    map_kiri.sprite = spr_create();
    if (map_kiri.sprite) {
        map_kiri.sprite->priority = kFogPriority;
        map_kiri.sprite->visible = 1;
        map_kiri.sprite->draw_proc = map_kiri_draw;
    }
    map_kiri.bg = tex_load("CID_KIRI_BG");
    map_kiri.boss_eff = tex_load("CID_BOSS_EFF");
    map_kiri.boss_eff2 = tex_load("CID_BOSS_EFF2");
}

void map_kiri_release() {
    spr_release(map_kiri.sprite);
    tex_release(map_kiri.bg);
    tex_release(map_kiri.boss_eff);
    tex_release(map_kiri.boss_eff2);
    map_kiri.sprite = nullptr;
    map_kiri.bg = map_kiri.boss_eff = map_kiri.boss_eff2 = nullptr;
}

int32_t map_kiri_alpha() {
    // Full opacity comes at 1,020 units; 600 gives 150.
    const int32_t a = map_kiri.elapsed / 4;
    return a > 255 ? 255 : a;
}

int32_t map_kiri_offset() {
    // Wraps every 8,192 units: 8,200 gives 1,025, so offset 1.
    return (map_kiri.scroll / 8) % kFogDrift;
}
