// The editor's one list window, opened by the texture line (the loaded textures), the background button (the same,
// the current background in red) and the stage button (stages 0..699).
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

extern WAKU_WINDOW* mapedit_list_win;

void mapedit_texture_list();
void mapedit_background_list();
void mapedit_stage_list();
void mapedit_list_close();
// The value of the entry under the pointer (a texture index, a texture number or a stage), -1 none.
int32_t mapedit_list_pick();

constexpr int32_t kStageListCount = 700;
