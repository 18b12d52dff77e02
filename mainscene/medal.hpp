// The medal card: medals are handed in one at a time for the reward of their place on a card of 25, and once the
// card is full three at a time for an item of the exchange list. The card is either a counter or 25 cells.
#pragma once
#include <cstdint>

#include "data/main_scene_calls.hpp"

constexpr int32_t kMedalPlaces = 25;
// The named lists: the reward of each place, and what the collector offers for three medals.
constexpr const char* kMedalRewardList = "アリスのメダル数";
constexpr const char* kMedalExchangeList = "アリスのメダル交換";

// Fewer than 25 handed in and more found than handed in.
int32_t medal_can_add();
// Hands one medal in, or takes three from the exchange stock once the card is full.
void medal_add();
// Three medals in the stock and at least one exchange item that the bag can take.
int32_t medal_exchange_ok();
