/*
 * Holds the editor's choices as plain global variables that the panels, scroll bars and other
 * editor code read and write directly. Changing one redraws nothing by itself. mapedit_state_reset
 * must run before the lists are used, since the visibility arrays start as zero, meaning hidden,
 * and only the reset turns them on.
 */
#include "editor/mapedit_state.hpp"

#include <cstring>

int32_t edit_state = kEditIdle, edit_mode = kModePictures, edit_tool = kToolPlace, edit_brush = kBrush80;
int32_t edit_floor = 0;
int32_t edit_stage = 0, edit_class = 0;

// Indexed by layer number, not by list position; go through kLayerList first. Position 7 gives
// layer 13, "壁下". Layer 19 has a name but no position in the list.
const char* const mapedit_layer_names[kLayerCount] = {
    "最下地面", "地面下２", "地面下", "地面基本", "地面上", "地面上２", "地面最上", "影３", "影２", "影１", "置物",
    "壁下３",   "壁下２",   "壁下",   "壁基本",   "壁上",   "壁上２",   "壁最上",   "最上", "最大", "敵",   "味方"};
int32_t edit_layer_pos = 7;
uint8_t edit_layer_shown[kLayerCount];
int32_t edit_layer_single = 0;

const char* const mapedit_group_names[kGroupCount] = {"初期",   "増援１", "増援２",  "増援３", "増援４",
                                                      "増援５", "復活",   "移動１",  "移動２", "移動３",
                                                      "移動４", "移動５", "最下地面"};
int32_t edit_group_pos = 0;
uint8_t edit_group_shown[kGroupCount];
int32_t edit_group_single = 0;

uint8_t edit_game_range = 0, edit_grid = 1, edit_characters = 0, edit_normalise = 0, edit_attr_overlay = 0;

int32_t edit_scroll = 0, edit_area = 0, edit_texture = 0;
int32_t edit_tex_scroll_x = 0, edit_tex_scroll_y = 0;
int32_t edit_palette_row[2] = {0, 0};

int32_t mapedit_layer() {
    // A position outside the list is clamped to its nearest end: 25 becomes 20, which is layer 0.
    const int32_t p = edit_layer_pos < 0 ? 0 : edit_layer_pos >= kLayerListSize ? kLayerListSize - 1 : edit_layer_pos;
    return kLayerList[p];
}

void mapedit_state_reset() {
    edit_state = kEditIdle;
    edit_stage = 0;
    edit_mode = kModePictures;
    edit_tool = kToolPlace;
    edit_brush = kBrush80;
    edit_class = 0;
    edit_floor = 0;
    edit_layer_pos = 7;
    // Filling by bytes sets each flag to 1 because the elements are uint8_t; a wider type would
    // need a loop.
    std::memset(edit_layer_shown, 1, sizeof(edit_layer_shown));
    edit_layer_single = 0;
    edit_group_pos = 0;
    std::memset(edit_group_shown, 1, sizeof(edit_group_shown));
    edit_group_single = 0;
    edit_game_range = 0;
    edit_grid = 1;
    edit_characters = 0;
    edit_normalise = 0;
    edit_attr_overlay = 0;
    edit_scroll = 0;
    edit_area = 0;
    edit_texture = 0;
    edit_tex_scroll_x = edit_tex_scroll_y = 0;
    edit_palette_row[0] = edit_palette_row[1] = 0;
}
