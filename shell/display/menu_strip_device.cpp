#include "shell/display/menu_strip_device.hpp"

#include "gfx/game3d.hpp"
#include "platform/gpu/device_window.hpp"
#include "platform/menu.hpp"
#include "shell/common/screen.hpp"

void menu_strip_bind_device() {
    if (!Game3D::device || !main_window) return;
    int width = 0, height = 0;
    plat::window_client_size(main_window, &width, &height);
    int top = plat::window_client_top(main_window);
    plat::gpu::set_client_area(Game3D::device, plat::gpu::Rect{0, top, width, top + height});
    plat::gpu::set_present_overlay(
        Game3D::device, [](void* window) { plat::menu_strip_draw(static_cast<plat::Window*>(window)); }, main_window);
}
