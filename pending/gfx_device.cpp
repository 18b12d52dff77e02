// Stand-in for the device layer until it is built: no device, nothing drawn.
#include "gfx/game3d.hpp"
#include "pending/call_record.hpp"

namespace {
// Stands for the whole device: Start sets it, Release clears it, and DeviceExists and BeginScene
// report it.
bool device = false;
}

bool Game3D::Initialize() {
    return stand_in_answer("Game3D::Initialize");
}
void Game3D::Release() {
    // Called only for its record; the answer is dropped, so a scripted failure does not stop the
    // release.
    stand_in_answer("Game3D::Release");
    device = false;
}
bool Game3D::Start() {
    // Stores the answer and returns it, so a scripted failure also leaves the device absent for
    // later BeginScene calls.
    return device = stand_in_answer("Game3D::Start");
}
bool Game3D::DeviceExists() {
    return device;
}
void Game3D::Present() {}
void Game3D::Reset2DZoom(float, float) {
    stand_in_answer("Game3D::Reset2DZoom");
}
void Game3D::Reset2DPerspective(float, float) {
    stand_in_answer("Game3D::Reset2DPerspective");
}
void Game3D::ClearTarget(uint32_t) {}
bool Game3D::BeginScene() {
    return device;
}
void Game3D::EndScene() {}
void Game3D::SetDialogBoxMode(bool) {}
