// The map editor's state: which stage it edits, what a click does (mode, tool, brush, terrain class, floor), the
// layer and placement-group lists, the toggles and the scroll positions. Everything here is reset by mapedit_init.
#pragma once
#include <cstdint>

// edit_state: what the screen waits for.
enum EditState : int32_t {
    kEditIdle = 0,
    kEditDragTexture = 10, // a right-button drag in the texture view
    kEditDragMap = 12,     // a right-button drag in the map view
    kEditAskSaveAll = 20,
    kEditAskSaveOne = 25,
    kEditAskSaveNormal = 28,
    kEditAskLoadAll = 30,
    kEditAskLoadOne = 35,
    kEditAskLoadNormal = 38,
    kEditTextureList = 40,
    kEditBackgroundList = 50,
    kEditStageList = 60,
};
enum EditMode : int32_t { kModePictures = 0, kModeEnemies = 1, kModeAllies = 2, kModeFloors = 3 };
enum EditTool : int32_t {
    kToolPlace = 0,
    kToolPriority = 1,
    kToolInfo = 2,
    kToolErase = 3,
    kToolEraseAll = 4,
    kToolAttribute = 5,
};
enum EditBrush : int32_t {
    kBrushFree = 0,
    kBrushPixel = 1,
    kBrush20 = 2,
    kBrush40 = 3,
    kBrush80 = 4,
    kBrushColumn = 5, // 80 x 800
};

extern int32_t edit_state, edit_mode, edit_tool, edit_brush, edit_floor;
// edit_stage and edit_class belong to the stage tables' editor operations (quest/map_tables.hpp).
extern int32_t edit_stage, edit_class;

// The layer list, top to bottom: the picture layers 0-18 and the enemy (20) and ally (21) placements; position 7
// (layer 13, "壁下") at the start.
constexpr int32_t kLayerListSize = 21;
constexpr int32_t kLayerList[kLayerListSize] = {18, 21, 20, 17, 16, 15, 14, 13, 12, 11, 10,
                                                9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
constexpr int32_t kLayerCount = 22; // layer numbers 0..21
constexpr int32_t kLayerEnemies = 20, kLayerAllies = 21;
extern const char* const mapedit_layer_names[kLayerCount];
extern int32_t edit_layer_pos;
extern uint8_t edit_layer_shown[kLayerCount];
extern int32_t edit_layer_single; // 0 every shown layer, 1 the current one alone
// The layer number at edit_layer_pos.
int32_t mapedit_layer();

constexpr int32_t kGroupCount = 13;
extern const char* const mapedit_group_names[kGroupCount];
extern int32_t edit_group_pos;
extern uint8_t edit_group_shown[kGroupCount];
extern int32_t edit_group_single;

// The toggles of commands 7..11.
extern uint8_t edit_game_range, edit_grid, edit_characters, edit_normalise, edit_attr_overlay;

extern int32_t edit_scroll; // the first map tile column in view, 0..100
extern int32_t edit_area;
extern int32_t edit_texture;                         // index into the loaded map textures
extern int32_t edit_tex_scroll_x, edit_tex_scroll_y; // texture view, in 80-pixel steps
extern int32_t edit_palette_row[2];                  // first palette row shown: enemies, allies

// Sets every value above to its start.
void mapedit_state_reset();
