// The pop-up label: a small name plate that follows the pointer while an item or a skill is dragged on the
// equipment page. The owning screen moves it with the pointer.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct WIN_DATA;

constexpr int32_t kItaItem = 1, kItaAction = 2;

struct ITA_LABEL {
    int32_t on, visible;
    int32_t x, y;
    int32_t kind; // kItaItem or kItaAction
    SPR_DATA* sprite;
    WIN_DATA* win;
    int32_t caller;
    uint32_t item; // ITEM_HANDLE
    int32_t action;
};
extern ITA_LABEL ita;

// Clears the whole state without releasing anything (the scene's start).
void ita_reset();
// Frees the sprite, lets the window go (two frames later) and clears the state.
void ita_close();
// A label at the pointer - (80, 10) for an item or for a skill or action id.
void ita_open_item(uint32_t item);
void ita_open_action(int32_t id);
// Per frame while dragging: shows the label where its position says.
void ita_update();
// The window's draw: the green plate with the name.
void ita_draw(WIN_DATA* win);
