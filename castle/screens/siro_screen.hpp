// The castle screen, MAIN_MODE 6 of the scene "main": the castle's background under one of its tabs (building,
// placement, the shop's pages, the tavern, the special drop item), switched by the command bar's tab buttons.
#pragma once
#include <cstdint>

enum SiroTab : int32_t {
    kSiroTabMake = 46,
    kSiroTabChr = 47,
    kSiroTabShop = 48,
    kSiroTabSakaba = 49,
    kSiroTabDrop = 50,
    kSiroTabShopBuy = 51,
    kSiroTabShopSell = 52,
    kSiroTabShopBook = 53,
};

// The screen's own state: 0 the tab runs; 10 and 11 the refusal to leave while a room is set aside.
enum SiroState : int32_t { kSiroIdle = 0, kSiroRefuse = 10, kSiroRefuseShown = 11 };
extern int32_t siro_state;
// While a room waits set aside the screen is not left, nor its tab changed: true then, and the refusal's pop-up
// follows.
bool siro_leave_refused();

// The screen built for the current tab, and taken down with every tab's own end.
void siro_init();
void siro_term();
