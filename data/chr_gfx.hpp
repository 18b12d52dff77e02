// The per-kind cache of unit images.
#pragma once
#include <cstdint>

struct TEX_DATA;

enum ChrGfxState : uint32_t { kChrGfxFree = 0, kChrGfxFull = 1, kChrGfxSingle = 2 };

struct CHR_GFX {
    uint32_t state; // a ChrGfxState
    uint32_t kind;
    uint8_t age;        // set fresh by every request, lowered by the aging step
    TEX_DATA* main;     // "CID_MON_SD_<stem>"
    TEX_DATA* room;     // the room kit's part image (kinds that are room kits)
    TEX_DATA* field;    // "CID_MON_NORA_<stem>"
    TEX_DATA* small_z;  // "CID_MON_Z_SD_<stem>"
    TEX_DATA* small_zk; // "CID_MON_ZK_SD_<stem>"
    TEX_DATA* extra;    // a picture other code attaches; released with the entry
};

// Empties the cache without releasing anything.
void chr_gfx_reset();
// Releases every entry (new game, load, stage rebuild).
void chr_gfx_release_all();

// The kind's entry of the cache with all its pictures loaded; null when they cannot be loaded.
CHR_GFX* chr_gfx_get(int32_t kind);
// The kind's entry, loaded with the main image only when absent; null when that fails.
CHR_GFX* chr_gfx_get_main(int32_t kind);
// One aging step: the first entry found aged out is released; every entry before it loses a point.
void chr_gfx_age_tick();
