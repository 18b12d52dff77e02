// The unit lists of the party and castle screens: the player's units sorted by one of the list's sort modes, and
// the list view that keeps those of the chosen group tab that pass the state, class and exclusion filters.
#pragma once
#include <cstdint>

#include "data/save_layout.hpp"
#include "data/units/deploy.hpp"

// Room an out array of chr_list_sorted needs: every record and the closing -1.
constexpr uint32_t kUnitListOut = SAVE::CHR_COUNT + 1;

// Every in-use unit of the player by the sort mode (largest key first, the ascending modes reversed), then -1;
// returns the count. Modes 22, 23, 25, 28 and those above 43 list nobody.
int32_t chr_list_sorted(int32_t mode, int32_t* out);
// The list view's filters, by the world's filter settings.
bool chr_list_filter_state(const uint8_t* unit);
bool chr_list_filter_class(const uint8_t* unit);
bool chr_list_filter_excl(const uint8_t* unit);
// The list view the screens show (its first visible row lies before its count in the world record).
extern const UNIT_LIST unit_list_view;
// Rebuilds the list view from the sort mode, the group tab and the filters, and its first visible row.
void chr_list_build();
