// The character selection window GO_WIN: the list of the player's units that the squad screen, the battle set-up,
// the castle's placement tab and the monster-house tabs lay on the left of the field screen. It shows the list view
// as five rows of status panels or as an icon grid with one panel on top, with a list bar and five icon menus.
// The window is opened for a purpose (a MAIN_MODE or MAIN_TAB) that decides whose handlers a pick or a drag
// reaches; go_win_input is its input.
#pragma once
#include <cstdint>

#include "data/main_scene_calls.hpp"

#include "battle/scene/btl_panel.hpp"
#include "ui/toolkit/list_bar.hpp"

struct HIT_MAS;
struct SPR_DATA;
struct TEX_DATA;

// Purposes with their own rules.
constexpr int32_t kGoWinSquad = 4, kGoWinQuestSetup = 45, kGoWinPlacement = 47, kGoWinMapCapture = 54,
                  kGoWinDispatch = 55, kGoWinExplore = 56, kGoWinBreed = 59, kGoWinInherit = 60, kGoWinRename = 61,
                  kGoWinFarewell = 62, kGoWinFinalSetup = 63;

// go_win_drag_state: what the dispatcher is doing.
enum GoWinDrag : int32_t {
    kGoDragIdle = 0,
    kGoDragKnob = 1,
    kGoDragRefused = 2, // the held icon goes on the next frame
    kGoDragSquadList = 3,
    kGoDragSquadField = 4,
    kGoDragBuyLevels = 5,
    kGoDragRaise = 6,
    kGoDragLower = 7,
    kGoDragPlaceList = 8,
    kGoDragPlaceSlot = 9,
};

constexpr int32_t kGoWinPanels = 10, kGoWinRowsShown = 5;
constexpr int32_t kGoWinRowX = 324, kGoWinRowY = 68, kGoWinRowW = 570, kGoWinRowH = 102;
constexpr int32_t kGoWinGridColumns = 7, kGoWinGridRows = 5, kGoWinCell = 80;
constexpr int32_t kGoWinGridX = 330, kGoWinGridY = 173;

// The window's images, by the index of go_win_image_labels.
enum GoWinImage : int32_t {
    kGoImgChrInfo = 0, // state labels, one 32-pixel band per display state
    kGoImgAreaIcon,    // room-slot and squad marks
    kGoImgBg,
    kGoImgJmax,
    kGoImgFusoku,
    kGoImgSumi,
    kGoImgNizuOver,
    // The unit panels' boards (own, enemy, other, wide, party row, party row under the pointer), their stamps, the
    // rest label with its digits and the party rows' buttons.
    kGoImgChr,
    kGoImgTeki,
    kGoImgEtc,
    kGoImgChrW,
    kGoImgChr2,
    kGoImgChr3,
    kGoImgDeru,
    kGoImgYasumi,
    kGoImgCost,
    kGoImgLvup,
    kGoImgHaken,
    kGoImgTansaku,
    kGoImgTamago,
    kGoImgRental,
    kGoImgSaibai,
    kGoImgDoujyo,
    kGoImgHoudan,
    kGoImgCostOver,
    kGoImgHaiti,
    kGoImgJob,
    kGoImgFukatuName,
    kGoImgLvupCom,
    kGoImgCount,
};
static_assert(kGoImgCount == 29);
extern const char* const go_win_image_labels[kGoImgCount];

// A part of a row: the level controls (1-5), the detail window's pages (6-8), the skill-set entries (9-13).
struct GO_WIN_PART {
    int32_t x, y, w, h;
};
extern const GO_WIN_PART go_win_row_parts[14]; // index = part; entry 0 unused

struct GO_WIN {
    int32_t open;
    int32_t detail_reopen; // the detail window was closed for a drag over the field
    uint8_t* detail_chr;
    int32_t detail_page;
    LIST_BAR bar;
    HIT_MAS* rows_hit; // "GHC"
    BTL_PANEL panel[kGoWinPanels];
    SPR_DATA* frame;
    SPR_DATA* grid_painter;
    SPR_DATA* deploy_painter;
    SPR_DATA* highlight;
    SPR_DATA* drag_sprite;
    TEX_DATA* tex[kGoImgCount];
    // The dispatcher's own words.
    int32_t timer;
    int32_t knob_mouse_y, knob_top;
    uint8_t* pressed; // the unit a press in the list chose this frame
    int32_t grid_press;
};
extern GO_WIN go_win;

extern int32_t go_win_drag_state; // GoWinDrag, or a state of the set-up and placement handlers (10-20)
extern int32_t go_win_step;
extern int32_t go_win_dialog_state; // the egg question: 0, 110, 111, 113, 115
extern int32_t go_win_over_field;   // a squad drag is over the field: the window hides
extern int32_t go_win_hover_id, go_win_hover_part, go_win_hover_index;
extern int32_t go_win_repeat_kind; // 1 plus one, 2 plus ten, 11 minus one, 12 minus ten
extern int64_t go_win_level_gauge;

void go_win_sprites_create();
void go_win_sprites_release();
void go_win_open(int32_t purpose);
void go_win_close();
void go_win_update();
void go_win_rows_refresh();
// Every row panel that shows the unit forgets it; then the rows are bound again.
void go_win_slot_clear(const uint8_t* unit);
// A unit lifted from a screen's own cell: its icon follows the pointer in the drag state given, no row holds it, and
// the other hit areas wait for the drop.
void go_win_lift(const uint8_t* unit, int32_t drag_state);
// The lifted unit's drag is over: the icon goes, the hit areas and the rows take input again.
void go_win_drop_end();
// Binds a unit (or none) to a row panel at a row slot.
void go_win_row_set(BTL_PANEL* panel, uint8_t* unit, int32_t slot);

// The list view: its count (held to its room), the unit id at an index (-1 outside), the first entry, the layout.
int32_t go_win_count();
int32_t go_win_id_at(int32_t index);
uint8_t* go_win_unit_at(int32_t index);
int32_t go_win_first();
void go_win_first_set(int32_t index);
// The first entry remembered for the current group tab.
void go_win_first_remember();
int32_t go_win_layout();
// The page words: first visible row, total rows, columns per row, visible rows.
int32_t go_win_page_word(int32_t i);
void go_win_page_word_set(int32_t i, int32_t value);

// The part (1-13) under the mouse in the row under it, 0 when none; the list index of the icon-grid cell under the
// mouse, -1 when none; the first row a knob offset on the bar stands for.
int32_t go_win_row_part_at();
int32_t go_win_grid_cell_at();
int32_t go_win_bar_row_at(int32_t offset);
void go_win_highlight_show(int32_t x, int32_t y, int32_t w, int32_t h);
void go_win_highlight_hide();
void go_win_scroll_hide();
void go_win_bar_update();
// 0 when the unit's display state keeps it from the list's controls.
int32_t go_win_chr_selectable(const uint8_t* unit);
// The set-up and placement screens call these around their drags; they change nothing that shows.
void go_win_drag_show();
void go_win_drag_hide();
// The icon grid's painter (layout 1).
void go_win_grid_draw(SPR_DATA* sprite);

// The dispatcher, once a frame while the window is open (go_win_input.cpp), and its level controls and the
// purchase of pending level-ups (go_win_levels.cpp).
void go_win_input();
// A confirm press on level control 1-5 of the hovered row; true when it took the frame.
bool go_win_level_press(uint8_t* unit, int32_t part);
void go_win_level_hold();
void go_win_level_buy();
