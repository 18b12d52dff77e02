// The monitor's display modes as the start-up dialog offers them, and the desktop's aspect class.
#include <cstring>

#include "platform/bytes.hpp"
#include "platform/display.hpp"
#include "shell/common/screen.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/display/display_mode.hpp"

int32_t disp_mode_count32[kDispModeRows];
int32_t disp_mode_count16[kDispModeRows];

namespace {

struct Size {
    int w, h;
};
// Sizes that count as 4:3 whatever their proportions say.
constexpr Size kFourThirds[] = {{640, 480}, {800, 600}, {1024, 768}, {1200, 1024}, {1600, 1200}};

} // namespace

void disp_mode_count(int bpp, int width, int height) {
    for (int row = 0; row < kDispModeRows; row++) {
        if (disp_mode_table[row].window_w != width || disp_mode_table[row].window_h != height) continue;
        if (bpp == 32) disp_mode_count32[row]++;
        if (bpp == 16) disp_mode_count16[row]++;
    }
}

int32_t disp_aspect_class(int w, int h) {
    int32_t c = -1;
    if (w / 16 == h / 10)
        c = 3;
    else if (w / 16 == h / 9)
        c = 0;
    else if (w / 4 == h / 3)
        c = 6;
    for (const Size& s : kFourThirds)
        if (s.w == w && s.h == h) c = 6;
    if (c < 0) {
        int q = w / 16 != 0 ? h / (w / 16) : 0; // a desktop narrower than 16 pixels counts as wide
        c = q >= 12 ? 6 : q >= 10 ? 3 : 0;
    }
    return c;
}

void disp_mode_list() {
    std::memset(disp_mode_count32, 0, sizeof(disp_mode_count32));
    std::memset(disp_mode_count16, 0, sizeof(disp_mode_count16));
    disp_mode_count32[0] = disp_mode_count16[0] = 1; // the first row is always offered
    for (const plat::DisplayMode& m : plat::display_modes()) disp_mode_count(m.bpp, m.width, m.height);
    plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ASPECT,
                 static_cast<uint32_t>(disp_aspect_class(desktop_width, desktop_height)));
    if (plat::rd_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY) == 0) {
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_FIRST_SURVEY, 1);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_DISP_ROW, 0);
    }
}
