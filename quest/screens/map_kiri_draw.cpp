// The fog sprite's draw: the whole strip, the fog drifting over it while a special encounter runs, and the column of
// field notices at the left edge.
#include "battle/scene/btl_ui.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "quest/map_kiri.hpp"
#include "quest/screens/map_draw.hpp"
#include "shell/common/frame_clock.hpp"
#include "ui/notices/field_info.hpp"
#include "ui/toolkit/sprite_cut.hpp"

namespace {

constexpr int32_t kFogW = 1024, kFogH = 720;
constexpr uint32_t kFogModeDark = 1;

void fog() {
    if (!map_kiri.running) return;
    const int32_t step = frame_step();
    map_kiri.elapsed = map_kiri.elapsed + step > kKiriElapsedCap ? kKiriElapsedCap : map_kiri.elapsed + step;
    map_kiri.scroll += step;
    if (!map_kiri.bg) return;
    const bool dark = sys_para && plat::rd_u32(sys_para, SP::OFF_ENCOUNTER_ARMING) == kFogModeDark;
    const int32_t alpha = map_kiri_alpha() * (dark ? 75 : 50) / 100;
    const int32_t scroll = map_kiri_offset();
    SPR_DATA s{};
    spr_reset(&s);
    sprite_fit_picture(&s, map_kiri.bg);
    s.w = kFogW, s.h = kFogH;
    const uint8_t shade = dark ? 0 : 255;
    s.r = s.g = s.b = shade;
    s.a = static_cast<uint8_t>(alpha);
    for (int32_t k = 0; k < 3; k++) {
        s.x = kFogW * k - scroll;
        spr_draw(&s);
    }
}

} // namespace

void map_kiri_draw(SPR_DATA* sprite) {
    SPR_DATA scratch{};
    spr_reset(&scratch);
    map_draw_strip(&scratch);
    fog();
    field_info_paint_panel(sprite);
}
