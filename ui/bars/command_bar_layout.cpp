// Where each command-bar button comes from and where it stands (y from the bar line at 586).
#include "ui/bars/command_bar.hpp"

// The row number is the button id, so a row added in the middle would shift every later id. The
// four numbers after the name are the source rectangle, the last two the place: id 5 is cut 186 x
// 102 at (140, 110) and stands at x 4, y 586 + 0. Buttons 90 high are set 4 lower. Ids 16 to 22
// stand 130 apart from x 190, so id 19 is at 190 + 3 * 130 = 580. Some rows share places, such as
// 43 to 46 with 39 to 42, and would cover each other if shown together.
const COMK_LAYOUT comk_layout[kComIds] = {
    {nullptr, 0, 0, 102, 102, 0, 0}, // 0-4
    {nullptr, 0, 0, 102, 102, 0, 0},
    {nullptr, 0, 0, 102, 102, 0, 0},
    {nullptr, 0, 0, 102, 102, 0, 0},
    {nullptr, 0, 0, 102, 102, 0, 0},
    {nullptr, 140, 110, 186, 102, 4, 0}, // 5
    {nullptr, 140, 0, 186, 102, 4, 0},
    {nullptr, 0, 0, 89, 90, 208, 4},
    {nullptr, 590, 110, 296, 102, 190, 0},
    {nullptr, 590, 300, 431, 90, 194, 4},
    {nullptr, 590, 400, 431, 90, 194, 4}, // 10
    {nullptr, 0, 300, 89, 90, 538, 4},
    {nullptr, 0, 200, 89, 90, 648, 4},
    {nullptr, 590, 0, 284, 90, 758, 4},
    {nullptr, 0, 100, 89, 90, 428, 4},
    {nullptr, 140, 220, 186, 102, 1094, 0}, // 15
    {"CID_DROP_BUTAI_0", 330, 0, 120, 102, 190, 0},
    {"CID_DROP_BUTAI_1", 330, 110, 120, 102, 320, 0},
    {"CID_DROP_BUTAI_2", 330, 220, 120, 102, 450, 0},
    {"CID_DROP_BUTAI_3", 330, 330, 120, 102, 580, 0},
    {"CID_DROP_BUTAI_4", 460, 0, 120, 102, 710, 0}, // 20
    {"CID_DROP_BUTAI_5", 460, 110, 120, 102, 840, 0},
    {"CID_DROP_BUTAI_6", 460, 220, 120, 102, 970, 0},
    {nullptr, 460, 220, 120, 102, 320, 0},
    {nullptr, 460, 330, 128, 102, 54, 0},
    {nullptr, 140, 395, 146, 102, 1094, 0}, // 25
    {nullptr, 0, 0, 330, 102, 642, 0},
    {nullptr, 888, 0, 134, 90, 642, 4},
    {nullptr, 888, 200, 134, 90, 792, 4},
    {nullptr, 888, 100, 134, 90, 642, 4},
    {nullptr, 888, 200, 134, 90, 792, 4}, // 30
    {"CID_COM_EX_A1", 0, 0, 134, 90, 141, 4},
    {"CID_COM_EX_A2", 0, 0, 134, 90, 285, 4},
    {"CID_COM_EX_A3", 0, 0, 134, 90, 429, 4},
    {"CID_COM_EX_A4", 0, 0, 134, 90, 429, 4},
    {"CID_COM_EX_A5", 0, 0, 134, 90, 1005, 4}, // 35
    {"CID_COM_EX_A6", 0, 0, 134, 90, 573, 4},
    {"CID_COM_EX_A7", 0, 0, 134, 90, 717, 4},
    {"CID_COM_EX_A8", 0, 0, 134, 90, 861, 4},
    {"CID_COM_EX_B1", 0, 0, 134, 90, 352, 4},
    {"CID_COM_EX_B2", 0, 0, 134, 90, 496, 4}, // 40
    {"CID_COM_EX_B3", 0, 0, 134, 90, 640, 4},
    {"CID_COM_EX_B4", 0, 0, 134, 90, 784, 4},
    {"CID_COM_EX_C1", 0, 0, 134, 90, 352, 4},
    {"CID_COM_EX_C2", 0, 0, 134, 90, 496, 4},
    {"CID_COM_EX_C3", 0, 0, 134, 90, 640, 4}, // 45
    {"CID_COM_EX_C4", 0, 0, 134, 90, 784, 4},
    {nullptr, 888, 200, 134, 90, 642, 4},
    {"CID_BG_COM_SETU_HAND_A", 0, 0, 431, 90, 194, 4},
    {"CID_BG_COM_SETU_HAND_B", 0, 0, 431, 90, 194, 4},
    {"CID_BG_COM_SETU_SAIKO", 0, 0, 431, 90, 194, 4}, // 50
    {"CID_BG_COM_SETU_HOUGEKI", 0, 0, 431, 90, 194, 4},
    {nullptr, 0, 400, 89, 90, 318, 4},
    {nullptr, 0, 100, 89, 90, 528, 4},
    {nullptr, 340, 0, 186, 102, 4, 0},
    {"CID_COM_EX_B5", 0, 0, 134, 90, 928, 4}, // 55
    {"CID_COM_EX_B6", 0, 0, 134, 90, 208, 4},
};

// Decides by the id alone, without game state. An id not listed gives false, even one outside the
// table, so a new display-only row in comk_layout also needs its case here.
bool comk_display_only(int32_t id) {
    switch (id) {
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    // These four have the size and place of 9 and 10, 431 x 90 at x 194, but each names its own
    // picture.
    case 48:
    case 49:
    case 50:
    case 51:
        return true;
    default:
        return false;
    }
}
