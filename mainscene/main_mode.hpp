// The scene "main" as a mode machine: exactly one MAIN_MODE is current and decides which screen runs. Screens ask
// for another mode with main_mode_request; the scene leaves the current mode and enters the new one at the start of
// its next update. Also the id spaces the bars and screens share (modes, sub-screen tabs, command-bar and
// system-bar buttons), the rules that enable the bar buttons, and the system-bar rule every screen applies first.
#pragma once
#include <cstdint>

// MAIN_MODE values. The system bar's buttons carry the mode they request.
enum MainMode : int32_t {
    MAIN_MODE_MENU = 1,
    MAIN_MODE_QUEST = 2,
    MAIN_MODE_FIELD = 3,
    MAIN_MODE_BUTAI = 4,
    MAIN_MODE_RENKIN = 5,
    MAIN_MODE_SIRO = 6,
    MAIN_MODE_TIZU = 7,
    MAIN_MODE_MAMONO = 8,
    MAIN_MODE_EXPSEL = 9,
    MAIN_MODE_SAVE = 10,
    MAIN_MODE_KAIWA_TEST = 21,
    MAIN_MODE_BUTAI2 = 22, // the squad screen, reached from the field's command bar
    MAIN_MODE_REFRESH = 25,
    MAIN_MODE_NEXT_STAGE = 44,
    MAIN_MODE_BAR_LAYOUT = 63, // never requested: a command-bar layout the battle commands pick for one build
    MAIN_MODE_DROP_EVENT = 64,
};

// Scene state.
extern int32_t main_setup_done;
extern int32_t main_mode_cur;       // -1 after main_term
extern int32_t main_mode_req;       // -1 no request
extern int32_t main_mode_prev;      // the mode current before the last switch
extern int32_t main_mode_entered;   // 0 at a switch, raised by the enter of the new mode
extern int32_t main_fadein_pending; // the screen waits under black for the next mode's first update
// Set when a game starts or is loaded; the field's player phase clears it once it reads input, and the notices that
// wait for a settled home field (a trial's end, the facilities) hold back until then.
extern int32_t main_input_lock;

// Stores the request; a later one in the same frame replaces it.
void main_mode_request(int32_t mode);
void main_mode_request_field();
// Enter and leave of the current mode (main_update and main_term call them).
void main_mode_enter();
void main_mode_leave();

// COM_ID tab buttons and their MAIN_TAB; -1 for the others.
int32_t main_com_to_tab(int32_t com_id);
int32_t main_tab_to_com(int32_t tab);
// 1 when the bar button is enabled, 0 when it is shown disabled.
int32_t main_sysbar_enabled(int32_t sysbar_id);
int32_t main_com_enabled(int32_t com_id);
// The system-bar rule at the top of every screen's update: true when a confirm on a bar button used the frame
// (the screen's update ends there). The camp-menu button does nothing while the camp menu is current.
bool main_sysbar_click();
