// The tabs of the castle screen as the screen calls them: each tab's start, end and frame. The shop's three serve
// tabs 48 and 51-53 (the page the tab opens on is given at its start).
#pragma once
#include <cstdint>

// Room building (tab 46).
void siro_make_init();
void siro_make_term();
void siro_make_update();
// Placement in the rooms' seats (tab 47).
void siro_chr_init();
void siro_chr_term();
void siro_chr_update();
// The tavern (tab 49), rebuilt with the tab it was opened with.
void sakaba_init(int32_t tab);
void sakaba_term();
void sakaba_update();
// The special drop item (tab 50).
void drop_item_init();
void drop_item_term();
void drop_item_update();
// The shop: the tab, and the page it opens on (-1 the page chooser).
void shop_init(int32_t tab, int32_t page);
void shop_update();
void shop_term();
