// What the running event script has selected: its current speaker kind and its current item.
#pragma once
#include <cstdint>

extern uint32_t event_sel_kind;
extern uint32_t event_sel_item;
