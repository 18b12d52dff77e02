// What the shell and the drops call of the battle scene.
#pragma once
#include <cstdint>

void btl_banner_release();
void btl_maou_banner_release();
void bouei_banner_release();
// Non-zero while the bonus turn runs.
int32_t bonus_turn_active();
