// The description window under the equipment panel: the item or skill the pointer rests on.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

// The item and skill the window was built for (0 none).
extern uint32_t equ_desc_item;
extern int32_t equ_desc_skill;
// The window while one is shown.
extern WAKU_WINDOW* equ_desc_window;

void equ_item_desc_open();
void equ_skl_desc_open();
// Hides and destroys the window and forgets the remembered item or skill.
void equ_desc_close();
