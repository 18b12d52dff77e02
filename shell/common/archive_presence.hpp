// Which data archives lie in the game folder, and the edition markers inside the mounted ones.
#pragma once
#include <cstdint>

// 1 = the "_M" picture overlays are not applied.
extern int32_t tex_m_overlay_off;

// Non-zero only when QX_BASE.DAT, QX_CG.DAT, QX_VOI.DAT and QX_ADD.DAT all exist.
int dat_check_files();
int dat_add_present();
int dat_add_missing();
int dat_plus_flag();
// The first of the four archives that is missing, or null (checked by the last dat_check_files).
const char* dat_missing_name();
void dat_dummy_check();
int dat_is_dl_edition();
