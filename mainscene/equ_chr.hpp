// The character page (page 2 of the character detail window): the status panel in the stats or the records view.
#pragma once
#include <cstdint>

// 0 the stats view, 1 the records view; kept over page changes, read when the frame loads the page background.
extern int32_t equ_para_view;

void equ_chr_enter();
void equ_chr_leave();
void equ_chr_update();
void equ_chr_upkeep();
