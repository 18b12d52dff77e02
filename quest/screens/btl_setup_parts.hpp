// What the set-up screen's files share: the layout of its drawn parts, their draw callbacks, and the steps its
// click handler starts.
#pragma once
#include <cstdint>

struct SPR_DATA;
struct WAKU_WINDOW;
struct WIN_DATA;

constexpr int32_t kSetupCellsPriority = 20, kSetupCountsPriority = 35, kSetupPreviewPriority = 199;
constexpr int32_t kSetupInfoX = 916, kSetupInfoY = 470, kSetupInfoW = 356, kSetupInfoH = 110, kSetupInfoPriority = 40;
// The rectangle under which the target map's preview shows.
constexpr int32_t kSetupViewX = 156, kSetupViewY = 550, kSetupViewW = 152, kSetupViewH = 29;

void btl_setup_cells_draw(SPR_DATA* sprite);
void btl_setup_counts_draw(SPR_DATA* sprite);
void btl_setup_preview_draw(SPR_DATA* sprite);
void btl_setup_info_draw(WIN_DATA* surface, WAKU_WINDOW* window);
// The preview picture's label for a stage ("CID_VIEW_MAP_" and its map's picture name), null when it has none.
const char* btl_setup_view_label(int32_t stage);

// The information window of the target beside the screen: the quest's or the map's; shown while the character
// detail window is closed, closed while it is open.
void btl_setup_info_open();
void btl_setup_info_close();
// A press on the launch button of the purpose.
void btl_setup_launch_press(int32_t button);
