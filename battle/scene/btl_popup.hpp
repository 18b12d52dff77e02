// Number pop-ups: the damage and recovery numbers and the status marks over a unit while an action plays back.
// One record of a fixed pool each; they expire on their own after 30 ticks.
#pragma once
#include <cstdint>

#include "battle/rules/btl_scene_calls.hpp" // the pop-ups the rules start

struct SPR_DATA;

enum BTL_POPUP_TYPE : uint32_t {
    kPopupHpDamage = 2,
    kPopupMpDamage = 3,
    kPopupHpHeal = 4,
    kPopupMpHeal = 5,
    kPopupStatus = 10,
    kPopupStatus2 = 11,
};

constexpr int32_t kPopupSprites = 8;
// One glyph sprite for each character beyond seven: room for the longest 64-bit number (20 characters).
constexpr int32_t kPopupExtraSprites = 13;
constexpr int32_t kPopupLife = 480;

struct BTL_POPUP {
    int64_t value;
    uint32_t in_use;
    uint32_t type;
    int32_t life;
    uint32_t scaled; // numbers: the value is a percentage in hundredths; marks: the skill id
    uint32_t unit_id;
    int32_t x, y;
    uint32_t line; // among its unit's numbers, 0 the oldest
    uint32_t status;
    int32_t age;
    SPR_DATA* sprites[kPopupSprites];
    SPR_DATA* extra[kPopupExtraSprites];
};

constexpr int32_t kBtlPopupCount = 600;
extern BTL_POPUP btl_popup_pool[kBtlPopupCount];

void btl_popup_add(uint8_t* unit, uint32_t type, int64_t value, uint32_t scaled);

void btl_popup_update();
// Draws one live record (the update's step).
void btl_popup_step(BTL_POPUP* p);
// 1 when no pop-up is alive, after dropping the effects' frame sequences; else 0 and nothing is dropped.
int32_t btl_popup_idle_release();
void btl_popup_clear_all();
// Zeroes the pool (the effects' start-up).
void btl_popup_reset_all();
BTL_POPUP* btl_popup_alloc();
void btl_popup_free(BTL_POPUP* p);
