// Where the equipment page cuts its small digits and their unit marks from the shared icon sheet CID_SORT_ITA.
#pragma once
#include <cstdint>

struct TEX_DATA;

namespace EQU_SHEET {
// Small digits 8 x 10, digit d at (8 d, y); the warning digits one row lower. They lie below the sheet's icon rows,
// clear of the cells the character window's menus take.
constexpr int32_t DIGIT_W = 8, DIGIT_H = 10, DIGIT_Y = 340, DIGIT_WARN_Y = 356;
// The unit marks, 10 x 10: cost and count.
constexpr int32_t MARK_COST_X = 96, MARK_COUNT_X = 112, MARK_Y = 340, MARK_W = 10, MARK_H = 10;
} // namespace EQU_SHEET

// A number in small digits ending at x + `field` digits, squeezed into max_w; into the current render target.
void equ_small_num(int32_t field, int64_t value, int32_t x, int32_t y, int32_t max_w, bool warn);
// A unit mark of the sheet at (x, y), drawn now into the current render target (styled like `style` when set).
void equ_small_mark(int32_t mark_x, int32_t x, int32_t y);
