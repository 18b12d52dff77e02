// The capture command: the back buffer as a PNG file in the current folder.
#include "gfx/game3d.hpp"
#include "platform/gpu/image_file.hpp"
#include "shell/display/display_mode.hpp"

void screenshot_png(const char* file_name) {
    if (!Game3D::backBuffer || !file_name) return;
    plat::gpu::SaveSurfaceToFile(file_name, plat::gpu::IFF_PNG, Game3D::backBuffer, nullptr, nullptr);
}
