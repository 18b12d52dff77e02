// Inside the effects: the steps of each kind, shared by the pool's dispatch and attached stepping.
#pragma once
#include <cstdint>

struct BTL_EFFECT;
struct SPR_DATA;

// Gauge modes: kind 25 started as the MP or the HP gauge, and the cost gauge (kind 26).
constexpr int64_t kGaugeModeMp = 1;
constexpr int64_t kGaugeModeHp = 2;
constexpr int64_t kGaugeModeCost = 100;

// The fast-actions setting: four steps per frame.
bool btl_eff_fast();
// One step of a record the dispatch walks.
void btl_eff_step(BTL_EFFECT* e);
// One step of an attached record (kinds 19 and 23) on its unit's sprite (null: nothing drawn).
void btl_eff_attached_step(BTL_EFFECT* e, uint8_t* unit, SPR_DATA* unit_sprite);
// An attached record whose unit was never drawn: a fall still ends as a fall, then the record goes.
void btl_eff_attached_expire(BTL_EFFECT* e);
// Kinds 25 and 26.
void btl_eff_gauge_step(BTL_EFFECT* e);
