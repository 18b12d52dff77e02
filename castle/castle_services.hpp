// What the data model reads of castle management: the shop's lineup, up to 1,024 records in the ITEM_INST layout
// that kind-10 item handles index.
#pragma once
#include <cstdint>

constexpr uint32_t kShopLineupMax = 1024;
extern uint8_t shop_lineup[kShopLineupMax * 68];

// Takes the unit out of every seat when it sits in an egg-warming room; nothing for a null unit.
void siro_chr_leave_tamago(uint8_t* unit);
