// The fog over the stage strip while a special encounter runs, and the sprite through which the strip is drawn:
// the fog sprite's draw callback draws the whole strip, then the fog.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct TEX_DATA;

struct MAP_KIRI {
    int32_t running;
    int32_t elapsed; // frame-step units since the fog started (capped at 100,000)
    int32_t scroll;  // frame-step units of the fog's drift
    SPR_DATA* sprite;
    TEX_DATA* bg;        // CID_KIRI_BG
    TEX_DATA* boss_eff;  // CID_BOSS_EFF: the aura of bosses of mark 5 and above
    TEX_DATA* boss_eff2; // CID_BOSS_EFF2: the aura of marks 1-3
};
extern MAP_KIRI map_kiri;

constexpr int32_t kKiriElapsedCap = 100000;

// Once a frame from the scene dispatcher while the strip is active: starts and stops the fog, then refreshes the
// picture cache.
void map_kiri_update();
// Stops the fog (new game, end of a defence battle).
void map_kiri_reset();
// Takes the fog sprite and loads the three textures (the strip's build); gives them back (its teardown).
void map_kiri_create();
void map_kiri_release();
// The custom draw callback of the fog sprite.
void map_kiri_draw(SPR_DATA* sprite);
// What the fog shows at its times: alpha min(elapsed / 4, 255), drift (scroll / 8) mod 1,024.
int32_t map_kiri_alpha();
int32_t map_kiri_offset();
