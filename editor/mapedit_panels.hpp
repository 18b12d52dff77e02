// The editor's panels: rows of buttons around the two views, each a frameless menu window with a hit group whose
// items carry the button's value. A panel is built again from the editor's state whenever that state changes.
#pragma once
#include <cstdint>

struct WAKU_WINDOW;

enum MapeditPanel : int32_t {
    kPanelCommands,
    kPanelTools,
    kPanelModes,
    kPanelBrushes,
    kPanelClasses,
    kPanelFloors,
    kPanelScroll,
    kPanelArea,
    kPanelMap,
    kPanelTextureLine,
    kPanelView,
    kPanelLayers,
    kPanelGroups,
    kPanelStamps,
    kPanelUndo,
    kPanelCount,
};

// Button values of the command labels 1..20 that are not commands 1..11 of the command panel.
enum MapeditButton : int32_t {
    kCmdSaveAll = 1,
    kCmdSaveOne = 2,
    kCmdSaveNormal = 3,
    kCmdLoadAll = 4,
    kCmdLoadOne = 5,
    kCmdLoadNormal = 6,
    kCmdGameRange = 7,
    kCmdGrid = 8,
    kCmdCharacters = 9,
    kCmdNormalise = 10,
    kCmdAttributes = 11,
    kBtnStage = 12,
    kBtnBackground = 14,
    kBtnScrollRight = 15,
    kBtnScrollLeft = 16,
    kBtnTexture = 17,
    kBtnUndo = 18,
    kBtnAreaNext = 19,
    kBtnAreaBack = 20,
};
// Values of the layer and group panels: the position in the list, the position + kMarkValue for its visibility
// mark, and kDisplayValue for the "全部" / "単体" button.
constexpr int32_t kMarkValue = 100, kDisplayValue = 1000;
// Values of the view panel.
constexpr int32_t kViewWhole = 0, kViewHalf = 1;

// The command labels 1..20.
extern const char* const mapedit_labels[21];
extern WAKU_WINDOW* mapedit_panel_win[kPanelCount];

// The command panel; one of the other panels.
void mapedit_panels_build();
void mapedit_panel_build(int32_t panel);
// The panels that show the stage: layers, map, texture line, terrain classes, floors, groups.
void mapedit_stage_panels_build();
void mapedit_panels_release();
// The value of the panel's button under the pointer, -1 when none is.
int32_t mapedit_panel_pick(int32_t panel);
