// The tavern's offers: up to seven adventurers sit at seven seats, each for the days its kind allows; every day
// they age and one may arrive, fed by a queue of three upcoming kinds, drawn by rarity tier so that the tavern
// keeps a mix of common, uncommon and rare adventurers.
#pragma once
#include <cstdint>

constexpr int32_t kSakabaKindMax = 506;
constexpr int64_t kSakabaPriceMax = 999999, kSakabaPriceUnknown = 99999;
constexpr int64_t kSakabaNotListed = 999999;

bool sakaba_offer_has(int32_t kind);
bool sakaba_hold_has(int32_t kind); // in the queue
// The kind at a seat 0-6, 0 when the seat is empty.
int32_t sakaba_offer_at_seat(int32_t seat);
// Lifetime minus age of the listed kind, kSakabaNotListed when it is not listed.
int64_t sakaba_offer_days_left(int32_t kind);
// The hiring price: per level x the adventure level (at most 1,000) + base, at most 999,999.
int64_t sakaba_offer_price(int32_t kind);
// A new kind for the tavern, 0 when none qualifies.
int32_t sakaba_offer_pick();
// Lists the kind at a free seat; false with seven offers.
bool sakaba_offer_add(int32_t kind);
// The used records to the front in order, the rest cleared, the count set.
void sakaba_offer_compact();
void sakaba_hold_compact();
// The day passes (only once the castle is open); the second form is what each advance of the strip runs.
void sakaba_offer_daily();
void sakaba_offer_daily_fwd();
// Five offers for an empty tavern.
void sakaba_offer_first_fill();
// Makes or refreshes the unit record behind every offer.
void sakaba_offer_release_all();
// Hires the kind chosen on the tavern screen (sakaba_pick) and frees its seat.
void sakaba_offer_take();
