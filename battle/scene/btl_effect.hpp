// Battle effects: the short visual events the field map plays over units (labels, frame sequences, fades,
// gauges, the boss arrival). One record of a fixed pool each; stepped once per dispatch, except the kinds
// attached to a unit, which the unit drawing steps while it draws the unit.
#pragma once
#include <cstdint>

#include "battle/rules/btl_scene_calls.hpp" // the starters the rules call

struct SPR_DATA;
struct TEX_DATA;

enum BTL_EFF_KIND : uint32_t {
    kBtlEffFade = 5,
    kBtlEffTurnFlash = 8,
    kBtlEffCounter2 = 9,
    kBtlEffActionEnd = 10,
    kBtlEffSummon = 11,
    kBtlEffSkip = 12,
    kBtlEffBlink = 19,
    kBtlEffFall = 23,
    kBtlEffGauge = 25,
    kBtlEffCostGauge = 26,
    kBtlEffArrival = 27,
    kBtlEffLabelFirst = 28, // 28-34: the sinking labels of counters, follow-ups, results
    kBtlEffLabelLast = 34,
    kBtlEffRecovery = 35,
    kBtlEffSkill = 37,
    kBtlEffSpell = 38,
    kBtlEffFade41 = 41,
    kBtlEffFade42 = 42,
};
// The request that becomes the attached fall (kind 23).
constexpr int32_t kBtlEffRequestFall = 6;

struct BTL_EFFECT {
    uint32_t in_use;
    uint32_t kind;
    uint32_t unit_id;  // kind 19: the actor whose blow made the unit blink (0 none)
    uint32_t unit_id2; // kind 19: the unit that blinks
    uint32_t attached; // stepped by the unit drawing
    uint8_t* attached_unit;
    uint8_t* unit;
    int32_t x, y; // the unit's cell on screen when the effect started
    int32_t time; // frame_step or whole ticks, by kind
    int32_t step;
    uint32_t phase; // 0 not yet stepped, 1 running, 10 finishing
    int64_t mode;   // kind 25: 1 MP, 2 HP; kind 26: 100
    SPR_DATA* sprite;
    SPR_DATA* sprite2;
    SPR_DATA* sprite3;
    SPR_DATA* sprite4;
    TEX_DATA* texture;
    int32_t wait_countdown;
    int32_t waits_seen;
    int32_t steps_seen;
};

constexpr int32_t kBtlEffCount = 600;
extern BTL_EFFECT btl_eff_pool[kBtlEffCount];
// The slot after the one allocated last.
extern int32_t btl_eff_ring;

// The effect pictures: 0-15 serve the pop-ups, 16-54 the frame sequences (released whenever the field is quiet).
constexpr int32_t kBtlEffTexCount = 55;
constexpr int32_t kBtlEffTexSequences = 16;
extern TEX_DATA* btl_eff_tex[kBtlEffTexCount];
void btl_eff_tex_load();
// The slot's texture, loaded first when the slot is empty.
TEX_DATA* btl_eff_tex_get(int32_t index);
void btl_eff_tex_release(int32_t index);

void btl_eff_reset_all();
void btl_eff_clear_all();
BTL_EFFECT* btl_eff_alloc();
void btl_eff_free(BTL_EFFECT* e);

BTL_EFFECT* btl_eff_gauge_start(int32_t unit_id, int64_t amount, int64_t mode);
BTL_EFFECT* btl_eff_kind26_start(int32_t unit_id);

void btl_eff_update();
BTL_EFFECT* btl_eff_find_on_unit(const uint8_t* unit);
// Steps one attached record; the unit drawing passes the unit's sprite, the quiet wait none.
void btl_eff_unit_overlay(uint8_t* unit, BTL_EFFECT* e, SPR_DATA* unit_sprite);

// Test seam: when set, every starter (and the release of the field's pictures, and the speech lines an action
// says) first reports itself as "name numbers..." (unit ids as numbers; a said text follows its unit). Null in the
// game.
extern void (*btl_eff_seen)(const char* line);
// The seam's report, formatted only when the seam is set.
void btl_eff_report(const char* name, int32_t count, int64_t a = 0, int64_t b = 0);
