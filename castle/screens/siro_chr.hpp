// The placement tab (47) of the castle screen: the seat categories of the rooms built, the seats of the current
// one with their occupants, the remove-all and warm buttons, and the drags from the character window onto them.
#pragma once
#include <cstdint>

// The categories the tab shows, in order (0-8; 9 and 11 after the bombardment opens; 16-20 once breeding does).
int32_t siro_chr_cats_shown(int32_t* cats);
// A seat's top-left corner on the screen for a category; the seat of the current category under a point (-1 none).
void siro_chr_seat_pos(int32_t cat, int32_t seat, int32_t* x, int32_t* y);
int32_t siro_chr_seat_at(int32_t x, int32_t y);
