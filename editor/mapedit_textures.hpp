// The map textures the editor cuts pieces from: every archive picture CID_MAP_TEX_01..CID_MAP_TEX_255 there is,
// a texture slot per number and the list of the numbers loaded, in ascending order.
#pragma once
#include <cstdint>

struct TEX_DATA;

constexpr int32_t kMapTexNumbers = 256;
extern TEX_DATA* mapedit_tex[kMapTexNumbers];
extern int32_t mapedit_tex_list[kMapTexNumbers];
extern int32_t mapedit_tex_count;

// Lets the textures go, clears the attribute atlas, then loads every map texture there is.
void mapedit_tex_load();
void mapedit_tex_release_all();
// The texture number at a place of the list (0 outside); a number's archive label, and its name as the panels and
// lists show it (each in a buffer of its own that the next call overwrites).
int32_t mapedit_tex_number(int32_t index);
const char* mapedit_tex_label(int32_t number);
const char* mapedit_tex_name(int32_t number);
