// Page 0 of the character detail window, the equipment page: the panel of skill and equipment rows on the left, the
// scrolling list of candidates on the right (bag items the character can equip, its skills, or the stat-raising
// tools) with filter and sort bars above it, the drop boards and buttons, and the input that equips by drag and
// drop or by clicks.
#pragma once
#include <cstdint>

struct HIT_MAS;
struct LIST_BAR;
struct SPR_DATA;
struct TEX_DATA;
struct WAKU_WINDOW;
struct WIN_DATA;

constexpr int32_t kEquModeItems = 0, kEquModeSkills = 1, kEquModeTools = 2;
constexpr int32_t kEquCategories = 5;
constexpr int32_t kEquTypeAll = 54, kEquTypeTools = 40;
constexpr int32_t kEquSortDefault = 22;
constexpr int32_t kEquItemRemove = 2399;  // "　はずす", the remove entry of click mode
constexpr int32_t kEquSkillRemove = 2028; // the remove marker of the skill list
constexpr int32_t kEquHissatsu = 16384;   // a special-move form is listed as skill id + this
constexpr int32_t kEquListMax = 12000;

// --- the panel's rows ---
constexpr int32_t kEquRows = 50;
enum EquRowKind : int8_t { kRowSkill, kRowEquip, kRowSpecial, kRowForgeBase, kRowForgeMat };
struct EQU_ROW {
    int16_t x, y, w, h; // from the panel origin (916, 2)
    const char* empty;  // label while empty
    EquRowKind kind;
    int8_t index; // skill slot, equipment slot, special-skill entry or material slot
};
extern const EQU_ROW equ_row_tbl[kEquRows];
constexpr int32_t kEquPanelX = 916, kEquPanelY = 2;

// One entry of the list: an item handle with its count, or a skill id.
struct EQU_ENTRY {
    uint32_t id;
    uint16_t count;
};

// The page state; the filter, sort and first-row memories live for the whole run.
struct EQU_SOUBI {
    int32_t mode;
    int32_t category;
    int32_t type_filter[kEquCategories] = {kEquTypeAll, kEquTypeAll, kEquTypeAll, kEquTypeAll, kEquTypeAll};
    int32_t sort_key[kEquCategories] = {kEquSortDefault, kEquSortDefault, kEquSortDefault, kEquSortDefault,
                                        kEquSortDefault};
    int32_t sort_page;
    int32_t skl_category = 2, skl_type, skl_effect, skl_sort;
    int32_t first, length, visible = 19;
    int32_t first_item[kEquCategories];
    int32_t first_tools;
    int32_t first_skill[3][4][4];
    int32_t selected = -1;       // click mode's selected row, -1 none
    int32_t selected_saved = -1; // the row remembered while strengthening
    int32_t click_forge, click_sep;
    int32_t redraw;
    int32_t rows[kEquRows]; // the rows of the current layout, in order
    int32_t row_count;
    int32_t built;
    // The hovered entry of this frame, for the description window.
    uint32_t hover_item;
    int32_t hover_skill;
    // The knob drag.
    int32_t knob_start, mouse_start;
};
extern EQU_SOUBI equ_soubi;
extern EQU_ENTRY equ_list[kEquListMax];

// The page's windows and sprites, all built by equ_soubi_enter and freed by equ_soubi_leave.
constexpr int32_t kEquListRowsMax = 22;
struct EQU_SOUBI_VIEW {
    WAKU_WINDOW* main;
    WAKU_WINDOW* buttons;
    WAKU_WINDOW* drop;
    TEX_DATA* main_cells;      // CID_EQU_WIN_SOUBI_MAIN
    SPR_DATA* cell_sprites[3]; // the list-mode cells
    SPR_DATA* titles[3];       // the list-mode titles
    SPR_DATA* cell_hover;      // red, over the list-mode cell under the pointer
    SPR_DATA* button_sprites[12];
    SPR_DATA* button_hover;
    TEX_DATA* button_tex[12];
    SPR_DATA* row_band;  // yellow, over the list row or panel row under the pointer
    SPR_DATA* bar_hover; // yellow, over the bar cell under the pointer
    SPR_DATA* bar_bg;    // the sort or skill-type bar's background
    SPR_DATA* bar_sprites[4][16];
    WIN_DATA* row_win[kEquListRowsMax];
    SPR_DATA* row_spr[kEquListRowsMax];
    HIT_MAS* row_hit; // GHC
    LIST_BAR* bar;
    // The drop boards of the running drag.
    int32_t boards[5];
    int32_t board_count;
    SPR_DATA* board_spr[5];
    SPR_DATA* board_name[5];
    TEX_DATA* board_tex[5][3]; // off, name, on
    int32_t button_mode;
};
extern EQU_SOUBI_VIEW equ_view;

// --- rows (equ_rows.cpp) ---
// Builds the row list of the shown character's layout.
void equ_rows_layout();
// The listed row under the screen point, or -1 (also while the character is busy).
int32_t equ_row_at(int32_t x, int32_t y, const uint8_t* chr);
// The character is on the field map or in a room: nothing on the panel takes input.
bool equ_chr_busy(const uint8_t* chr);
// The equipment slot of an equipment row, -1 for the others.
int32_t equ_row_slot(int32_t row);
// The slot class an equipment row takes (0-3 gear, 4 accessory; -1 any gear for rows 32 and 33).
int32_t equ_row_class(int32_t row);
// An accessory row whose index is not below the character's accessory count.
bool equ_row_locked(int32_t row, const uint8_t* chr);
// Whether a row takes the dragged label's content.
bool equ_row_accepts(int32_t row);
// What a row holds for the character: an item handle, a skill id, or 0.
uint32_t equ_row_content(int32_t row, const uint8_t* chr);
// Clears equipment slots of the current set whose handles name no item any more.
void equ_rows_mend(uint8_t* chr);
// What a row shows: its text and colour.
struct EQU_ROW_VIEW {
    const char* text;
    uint8_t r, g, b;
    bool filled;
    bool locked;
};
EQU_ROW_VIEW equ_row_view(int32_t row, const uint8_t* chr);

// --- the list (equ_list.cpp) ---
void equ_item_list_build();
void equ_item_list_sort(int32_t key);
void equ_skl_list_build();
void equ_list_rebuild();
int32_t equ_list_knob_to_top(int32_t y, int32_t track, int32_t visible, int32_t length);
// The first row: stored in the current list's memory, clamped, redrawn.
void equ_list_set_first(int32_t first);
void equ_list_store_first();
void equ_list_restore_first();
// The 64-bit sort key of an item handle under an item sort key (3-22).
int64_t equ_item_sort_value(uint32_t handle, int32_t key);

// --- the page (equ_soubi.cpp) ---
void equ_soubi_enter();
void equ_soubi_leave();
void equ_soubi_rebuild();
void equ_soubi_upkeep();
void equ_main_open();
void equ_main_reopen();
void equ_list_rows_open();
void equ_list_rows_close();
// The main window's draw hook.
void equ_main_paint(WIN_DATA* surface, WAKU_WINDOW* window);

// --- bars (equ_bars.cpp) ---
void equ_bars_open();
void equ_bars_close();
// A confirm on a bar cell; true when a bar took the input.
bool equ_bars_input();
void equ_set_category(int32_t category);

// --- input (equ_input.cpp) ---
void equ_soubi_update();
bool equ_scroll_input();

// --- drop boards and buttons (equ_drop.cpp) ---
constexpr int32_t kBoardRemove = 0, kBoardSell = 1, kBoardForge = 2, kBoardSeparate = 3, kBoardUse = 4;
constexpr int32_t kOriginList = -1, kOriginRow = 1, kOriginSkillRow = 2;
// The boards of a drag: their ids in order; returns the count.
int32_t equ_drop_boards(int32_t drag, int32_t origin, int32_t* out);
void equ_drop_open(int32_t drag, int32_t origin);
void equ_drop_close();
// The enabled board under the pointer with its centre, or -1.
int32_t equ_drop_at(int32_t* cx, int32_t* cy);
void equ_drop_hover();
constexpr int32_t kBtnBarForge = 1, kBtnBarEquip = 2, kBtnBarChr = 3;
void equ_btnbar_open(int32_t mode);
void equ_btnbar_close();
