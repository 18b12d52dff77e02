// The item catalogue: which items the named item lists can give (the collectable items, without the random
// reward map and the special maps), how many of them have been obtained, and the item list of the camp menu that
// shows them by category.
#pragma once
#include <cstdint>

constexpr int32_t kItemBookIds = 2400;
// One flag per item id: the item is collectable.
extern uint8_t item_collect_set[kItemBookIds];

// Rebuilds the flags and their count.
void item_collect_flags();
int32_t item_collect_total();
// Collectable items obtained at least once.
int32_t item_owned_count();
// Obtained x 100 / collectable, at least 1 once one is obtained; 0 while nothing is collectable.
int32_t item_book_percent();

void etc_item_open();
// 1 when the list has ended.
int32_t etc_item_update();
