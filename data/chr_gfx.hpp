// The per-kind cache of unit images: a kind's pictures are loaded on the first request and kept while screens keep
// asking; entries nobody asks for age, and one aged entry is released per tick.
#pragma once
#include <cstdint>

struct TEX_DATA;

constexpr int32_t kChrGfxCount = 1000;
constexpr uint8_t kChrGfxFreshAge = 5;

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

extern CHR_GFX chr_gfx_cache[kChrGfxCount];
// Entries ever used since the last release of all (the walk's end).
extern int32_t chr_gfx_used;

// The first free entry among those used so far, else the next new one; null when all 1,000 are taken.
CHR_GFX* chr_gfx_slot_alloc();
CHR_GFX* chr_gfx_find(int32_t kind);
// Mode 0 the full set, 1 the main image only, 2 the field image only. Nothing when the kind has an entry.
void chr_gfx_load(int32_t kind, int32_t mode);
// The kind's entry with the full set (a single-image entry is reloaded in full); null when the main image cannot
// be loaded.
CHR_GFX* chr_gfx_get(int32_t kind);
// The kind's entry, loaded with the main image only when absent; null when that fails.
CHR_GFX* chr_gfx_get_main(int32_t kind);
// The kind's entry, loaded with the field image only when absent.
CHR_GFX* chr_gfx_get_single(int32_t kind);
// One aging step: the first entry found aged out is released; every entry before it loses a point.
void chr_gfx_age_tick();
void chr_gfx_release_single();
// Releases every entry (new game, load, stage rebuild).
void chr_gfx_release_all();
// Empties the cache without releasing anything.
void chr_gfx_reset();
