// The character page (page 2 of the character detail window): the status panel in the stats or the records view,
// painted every frame by a sprite's draw callback, and the unit's learnable-skill lists behind a button.
#pragma once
#include <cstdint>

#include "data/growth/skill_learning.hpp"

struct SPR_DATA;
struct TEX_DATA;

// 0 the stats view, 1 the records view; kept over page changes, read when the frame loads the page background.
extern int32_t equ_para_view;

void equ_chr_enter();
void equ_chr_leave();
void equ_chr_update();
void equ_chr_upkeep();

// The page's state: active, its sub-state (0 idle, 10-20 the learnable-skill lists), the hovered record and the two
// sprites (the panel, whose callback paints the status, and a spare one).
struct EQU_CHR {
    int32_t active;
    int32_t state;
    int32_t hovered;
    SPR_DATA* panel;
    SPR_DATA* spare;
};
extern EQU_CHR equ_chr;
// The panel sprite's draw callback: the status of the window's shown unit.
void equ_para_draw(SPR_DATA* sprite);

// The skills a unit would gain within its next 1,000 levels, worked out on a copy of its record: ids (special forms
// as id + 16384, ended by -1), the levels they come at, and their count. Built again only for another unit or level.
extern int32_t chr_learnable_ids[kLearnListMax + 1];
extern int64_t chr_learnable_levels[kLearnListMax + 1];
extern int32_t chr_learnable_count;
void chr_learnable_build(const uint8_t* unit);
// Forgets the working copy, so that the next build copies the unit again.
void chr_learnable_clear();

// The unit records the records view and the records screen show, with their labels.
constexpr int32_t kKirokuLabels = 21;
extern const char* const kiroku_label_tbl[kKirokuLabels];
// chr_record_value is declared with the scene's services (mainscene/main_services.hpp).

// The stats view's numbers: the job part B of stat 0-9 (0 for the others), and for a resistance row the value shown
// (the magnitude of 100 minus the adjusted resistance), the unit's second value and the class's multiplier.
int64_t equ_para_base(const uint8_t* unit, int32_t stat);
struct EQU_RESIST_ROW {
    int64_t shown, second, multiplier;
};
EQU_RESIST_ROW equ_para_resist(uint8_t* unit, int32_t index);

// The page's digit sheet CID_EQU_WIN_PARA2_MOJI: 16-pixel cells, 0-9 the digits, 10-12 three signs; rows by sign.
namespace PARA_SHEET {
constexpr int32_t CELL = 16, GLYPH_H = 14;
constexpr int32_t ROW_ZERO = 0, ROW_PLUS = 16, ROW_MINUS = 32;
constexpr int32_t SIGN_BEFORE = 10, SIGN_MINUS = 11, SIGN_AFTER = 12;
constexpr int32_t SIGN_AFTER_W = 10;
constexpr int32_t MARK_X = 0, MARK_Y = 48, MARK = 16; // the learnable rows' mark
constexpr int32_t PIECE_X = 13 * CELL;                // the placeholder piece of a human's monster lines
} // namespace PARA_SHEET
// The sheet row for a value's sign.
int32_t para_sheet_row(int64_t value);
// Draws a value with the digit sheet, right-aligned to x, from the sheet row given, in one of the styles 0-5.
void para_num_draw(int64_t value, int32_t x, int32_t y, int32_t row, int32_t style);
