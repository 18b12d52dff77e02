// Test seam of the device layer: null devices for unit tests, a simulated loss, and the last frame shown.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/device.hpp"

namespace plat::gpu {

// While on, create_direct3d gives adapter objects whose devices are null devices.
void use_null_devices(bool on);
bool null_devices_in_use();

// While on, create_direct3d gives no adapter object (as with a missing device library).
void refuse_direct3d(bool on);
// While on, CreateDevice refuses every device (as when the adapter is taken by another program).
void refuse_devices(bool on);

// Another adapter in place of the fixed one while set (null restores it): its display modes in any formats (each
// adapter format lists its own in this order), its desktop mode, the device capability flags it lacks, and the
// device creations it refuses, each a device type with its vertex-processing flag.
struct AdapterScript {
    std::vector<DisplayMode> modes;
    DisplayMode desktop{};
    uint32_t devcaps_missing = 0;
    std::vector<std::pair<DevType, uint32_t>> refused;
};
void use_adapter_script(const AdapterScript* script);

// The device reports itself lost: TestCooperativeLevel answers ERR_DEVICELOST for this many calls, then
// ERR_DEVICENOTRESET until Reset succeeds; Present answers ERR_DEVICELOST meanwhile.
inline void simulate_device_loss(Device* dev, uint32_t polls_before_reset) {
    dev->simulate_loss(polls_before_reset);
}

// The n-th vertex buffer, index buffer or vertex declaration made from now fails as if video memory ran out.
inline void refuse_buffer_creation(Device* dev, uint32_t nth) {
    dev->refuse_creation_at(nth);
}

// The OpenGL device keeps the window picture of the last Present when asked (ARGB, rows top first).
void keep_presented_frames(Device* dev, bool on);
bool last_presented_frame(Device* dev, std::vector<Color>* pixels, uint32_t* width, uint32_t* height);

// While on, what the game draws into the OpenGL device's back buffer goes through the vertex stage and no further,
// and Present shows nothing (a run that looks at a few of its frames spares drawing the others). The back buffer's
// picture is stale from the first draw left out until it is cleared whole; its reads while stale (a lock or a copy
// out of it, not the Present of a drawn frame) are counted.
void draw_unseen(Device* dev, bool on);
uint32_t stale_back_buffer_reads(Device* dev);

// Whether the OpenGL device links shaders/model.vert under the definitions with the fragment program of its current
// stages (false on the null device); the compiler's words go to the standard error.
bool links_vertex_twin(Device* dev, const std::string& definitions);

// The OpenGL device's draw calls to the driver so far, and a switch that sends every draw on its own (on by
// default: consecutive draws with unchanged states are gathered), for comparing the two.
uint32_t driver_draw_calls(Device* dev);
void gather_draws(Device* dev, bool on);

// Frames that repeat the picture on the screen are held back (on by default): a switch for comparing the two and
// for benchmarks that draw the same frame over and over, and the frames held back so far.
void hold_repeated_frames(Device* dev, bool on);
uint32_t frames_held_back(Device* dev);

// The textures the OpenGL device keeps as spares for the next of their kind, and their bytes (none on the null
// device).
struct SpareTextures {
    uint32_t count = 0;
    uint64_t bytes = 0;
};
SpareTextures spare_textures(Device* dev);

// Called on the OpenGL device after each picture it shows (null to stop), for timing the first one.
void watch_presents(Device* dev, void (*shown)(void*), void* context);

} // namespace plat::gpu
