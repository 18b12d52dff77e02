#include "shell/display/menu_strip_device.hpp"

#include "gfx/game3d.hpp"
#include "platform/gpu/device_window.hpp"
#include "platform/menu.hpp"
#include "shell/common/screen.hpp"

namespace {

// The first frame goes to the screen without the strip: its font and drawing library start with the next frame, so
// that the window shows its first picture as soon as it exists.
bool first_frame_shown = false;

void draw_strip(void* window) {
    if (!first_frame_shown) {
        first_frame_shown = true;
        return;
    }
    plat::menu_strip_draw(static_cast<plat::Window*>(window));
}

} // namespace

void menu_strip_bind_device() {
    if (!Game3D::device || !main_window) return;
    int width = 0, height = 0;
    plat::window_client_size(main_window, &width, &height);
    int top = plat::window_client_top(main_window);
    plat::gpu::set_client_area(Game3D::device, plat::gpu::Rect{0, top, width, top + height});
    plat::gpu::set_present_overlay(Game3D::device, draw_strip, main_window);
}
