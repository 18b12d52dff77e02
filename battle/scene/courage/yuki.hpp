// Courage (勇気): a small pool of points that the castle's rooms feed and that the player spends in the field on
// fourteen courage actions (act again, move a unit, a power charge of doubled rewards, advancing one to five columns,
// striking one to five rows of enemies). Gains, the bonus turns and the window of the actions; the turn's gain,
// the action's gain, the window's close and the command menu are declared with the flows around the turns
// (battle/scene/btl_flow_services.hpp), the opening with the scene's services.
#pragma once
#include <cstdint>

constexpr int32_t kYukiActions = 14;
constexpr int32_t kYukiProgressPoint = 10000; // progress that makes one point

enum YukiAction : int32_t {
    kYukiClose = 0,
    kYukiActAgain = 1,
    kYukiMoveUnit = 2,
    kYukiPowerCharge = 3,
    kYukiAdvance1 = 4, // .. 8: 1 to 5 columns
    kYukiAdvance5 = 8,
    kYukiStrike1 = 9, // .. 13: 1 to 5 rows
    kYukiStrike5 = 13,
};

// One action on the window: its board's place, the room type whose placed rooms offer it (and whose kit lends it
// its picture; 0 for the closing board) and the line that describes it.
struct YUKI_ACTION {
    int32_t x, y;
    int32_t room;
    const char* text;
};
extern const YUKI_ACTION yuki_actions[kYukiActions];

// The action's cost, whether the castle's rooms offer it, and whether it may be bought now (offered, no sealing
// aura enemy, the field's situation, and the points to pay).
int32_t yuki_action_cost(int32_t action);
int32_t yuki_action_available(int32_t action);
int32_t yuki_action_allowed(int32_t action);

// Progress towards the next point (nothing while an aura enemy of kind 692 stands); the chosen action paid.
void yuki_gain(int32_t amount);
void yuki_spend();
// The three bonus turns of doubled rewards begin.
void bonus_turn_start();

// The window of the actions: the one hovered (-1 none), the one chosen, the unit and cell it was chosen for, and
// the rows a strike covers.
struct YUKI_WIN {
    int32_t hovered;
    int32_t chosen;
    int32_t unit;
    int32_t cell;
    int32_t width;
};
extern YUKI_WIN yuki_win;
extern struct WAKU_WINDOW* yuki_waku;
// One frame of the window: the highlight over the hovered action and its description line.
void yuki_win_update();
// The window's own drawing after its text: every board, at half brightness when its action may not be bought now.
struct WIN_DATA;
void yuki_win_draw(WIN_DATA* surface, WAKU_WINDOW* window);
// The description line of an action (-1 closes it).
void yuki_win_info(int32_t action);
