// The camp menu (MAIN_MODE_MENU): a column of entries at the left edge from which the player opens the help texts,
// the catalogues and encyclopaedias, the bonus events, the records, the save menu and the game settings, returns to
// the title or quits. Each entry opens a sub-screen that runs as a state of this menu.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

// The labels by entry id; an entry id is also the first caller value of its row, the value the menu dispatches on,
// the title a sub-screen takes and, for 53-66, a setting id.
constexpr int32_t kEtcMenuLabels = 67;
extern const char* const etc_menu_label_tbl[kEtcMenuLabels];

// Menu states besides the sub-screens' (50 FAQ, 200 catalogue, 1100 save menu, 1200 bonus events, 1300 item
// list, 1400 monster encyclopaedia, 1500 records, 1600 settings).
enum EtcMenuState : int32_t {
    kEtcMenu = 0,
    kEtcMenuBack = 5, // back from a sub-screen
    kEtcAskRegister = 40,
    kEtcRegisterAnswer = 41,
    kEtcAskRegisterAgain = 45,
    kEtcRegisterAgainAnswer = 46,
    kEtcRegistered = 47,
    kEtcFaq = 50,
    kEtcTitleAnswer = 70,
    kEtcQuitAnswer = 80,
    kEtcCatalogue = 200,
    kEtcSaveMenu = 1100,
    kEtcBonus = 1200,
    kEtcItemList = 1300,
    kEtcMonsters = 1400,
    kEtcRecords = 1500,
    kEtcSettings = 1600,
};

extern int32_t etc_menu_state;
extern int32_t etc_menu_ret;   // 0 while the menu runs, 1 after its cancel
extern int32_t etc_menu_entry; // the entry last chosen
extern WAKU_WINDOW* etc_menu_win;
// The window the small sub-screens (settings, save menu) share.
extern WAKU_WINDOW* etc_sub_win;

void etc_menu_open();
// 0 while the menu runs; non-zero asks the scene for the field.
int32_t etc_menu_update();
// Closes whatever the menu or a sub-screen still holds.
void etc_menu_close();
