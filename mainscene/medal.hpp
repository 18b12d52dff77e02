// The medal card: medals are handed in one at a time for the reward of their place on a card of 25, and once the
// card is full three at a time for an item of the exchange list. The card is either a counter or 25 cells.
#pragma once
#include <cstdint>

constexpr int32_t kMedalPlaces = 25;
// The named lists: the reward of each place, and what the collector offers for three medals.
constexpr const char* kMedalRewardList = "アリスのメダル数";
constexpr const char* kMedalExchangeList = "アリスのメダル交換";

// Medals handed in: the filled cells (counted anew) on a card of cells, else the counter.
int32_t medal_count();
bool medal_is_full();
// Fewer than 25 handed in and more found than handed in.
int32_t medal_can_add();
// The reward of the place (negative: the first empty cell); 0 past the end of the reward list.
int32_t medal_reward_item(int32_t place);
// Hands one medal in, or takes three from the exchange stock once the card is full.
void medal_add();
// Three medals in the stock and at least one exchange item that the bag can take.
int32_t medal_exchange_ok();
