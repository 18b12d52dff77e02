// Stand-in for the device layer's survey until it is built: nothing surveyed, no device, no format names.
#include "gfx/game3d.hpp"

Game3DDisplayMode Game3D::desktopMode = {};
Game3DDisplayMode Game3D::mode16 = {};
Game3DDisplayMode Game3D::mode32 = {};
uint32_t Game3D::texMemStart = 0;
uint32_t Game3D::texMemBase = 0;

uint32_t Game3D::GetAvailableTextureMem() {
    return 0;
}
const char* Game3D::GetFormatName(uint32_t) {
    return "UNKNOWN";
}
