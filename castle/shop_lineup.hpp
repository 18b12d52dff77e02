// The shop's lineup: up to 1,024 records in the ITEM_INST layout; kind-10 item handles index it.
#pragma once
#include <cstdint>

constexpr uint32_t kShopLineupMax = 1024;
extern uint8_t shop_lineup[kShopLineupMax * 68];
