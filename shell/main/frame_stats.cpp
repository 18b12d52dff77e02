// The statistics line in the window title, once a second while title_stats is on (the game leaves it off).
#include <cinttypes>
#include <cstdio>

#include "gfx/fade.hpp"
#include "gfx/game3d.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "platform/window.hpp"
#include "shell/common/engine_config.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/screen.hpp"
#include "shell/main/frame_loop.hpp"

namespace {

uint32_t primitives_before = 0;
uint32_t primitives3d_before = 0;

} // namespace

void title_statistics(int64_t window_ticks, uint32_t frames, int64_t frequency) {
    // The triangle counter only grows; the line shows what this statistics window added.
    uint32_t primitives = Game3D::primitiveCount - primitives_before;
    primitives_before = Game3D::primitiveCount;
    uint32_t per_second = window_ticks > 0 ? static_cast<uint32_t>(primitives * frequency / window_ticks) : 0;
    uint32_t per_frame = frames ? primitives / frames : 0;
    // The 3D counter (models and 3D batches) the same way: the game itself never draws any.
    const uint32_t primitives3d = Game3D::primitive3DCount - primitives3d_before;
    primitives3d_before = Game3D::primitive3DCount;
    const uint32_t per_frame3d = frames ? primitives3d / frames : 0;
    uint32_t vram_total = Game3D::texMemStart >> 20;
    uint32_t vram_free = Game3D::GetAvailableTextureMem() >> 20;
    uint32_t vram_used = vram_total > vram_free ? vram_total - vram_free : 0;
    char line[512];
    std::snprintf(line, sizeof(line),
                  "%s STEP:%d FADE:%d FPS:%d PPS:%u PPF:%u PPF3D:%u Time:%" PRId64
                  " VRAM:%u/%uMB TEX:%d/%d SPR:%d/%d WIN:%d/%d MEM:%d/%uKB FRAMES:%u",
                  engine_config.window_title, frame_step(), fade_work.step, measured_fps, per_second, per_frame,
                  per_frame3d, window_ticks / 65536, vram_used, vram_total, tex_count, kTexSlots, spr_count, kSprCount,
                  win_count(), kWinCount, mem_registry_count(), mem_registry_bytes() / 1024, frames);
    plat::window_set_title(main_window, line);
}
