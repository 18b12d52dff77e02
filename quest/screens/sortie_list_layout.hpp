// The layout the quest board's and the treasure-map screen's lists share: the rows from (5, 51), the list window
// and its picture, the scroll bar beside it, the close box at its corner, and the label sheet of their filter and
// sort buttons (24-pixel rows, a selected label 64 pixels right of the other).
#pragma once
#include <cstdint>

constexpr int32_t kListRowX = 5, kListRowY = 51, kListRowW = 568, kListRowH = 24;
constexpr int32_t kListWinW = 912, kListWinH = 600, kListWinPriority = 30;
constexpr int32_t kListBarX = 892, kListBarY = 52, kListBarLength = 505;
constexpr int32_t kListCloseX = 889, kListCloseY = 5, kListCloseSize = 20;
constexpr int32_t kLabelStep = 24, kLabelSelectedShift = 64;
// The band over the row under the pointer (alpha, red, green, blue).
constexpr uint32_t kRowBandColour = 0x40FFFF80;
