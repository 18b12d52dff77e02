// The HP and MP gauges under a unit (kinds 25 and 26): they run from the unit's current values to the values the
// action left (or to the current values less the pending costs) in 15 ticks.
#include <algorithm>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_effect_steps.hpp"
#include "battle/scene/btl_gauge.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"

namespace {

constexpr int64_t kRunTicks = 15;
constexpr int32_t kFrameW = 78;
constexpr int32_t kBarH = 7;
constexpr int32_t kFrameRow = 8;

struct Gauge {
    int64_t shown;
    int64_t len;
    bool still; // current already equals the target
};

// Moves `from` toward `to` by min(d, t d / 15).
int64_t run_toward(int64_t from, int64_t to, int64_t t) {
    // The difference of two 64-bit values may not fit in 64 bits, and it is then multiplied by t,
    // hence the wider type.
    const __int128 d = to > from ? static_cast<__int128>(to) - from : static_cast<__int128>(from) - to;
    const __int128 moved = std::min(d, d * t / kRunTicks);
    return clamp_i64(to > from ? from + moved : from - moved);
}

// Going from 100 to 40 at tick 5, the distance is 60 and 20 of it is done, so 80 is shown.
Gauge run(int64_t current, int64_t target, int64_t max, int64_t t) {
    if (current == target) return Gauge{target, btl_gauge_len(target, max), true};
    Gauge g{};
    // A negative maximum is raised to 0 because std::clamp needs its upper bound not to lie below
    // the lower one.
    g.shown = std::clamp<int64_t>(run_toward(current, target, t), 0, std::max<int64_t>(max, 0));
    // The length runs between the two end lengths and is not worked out from the shown number. If
    // it reaches 0 early, one pixel stays until the number is at its target.
    g.len = run_toward(btl_gauge_len(current, max), btl_gauge_len(target, max), t);
    if (g.len <= 0) g.len = g.shown == target ? 0 : 1;
    return g;
}

// The reference stores the new sprite in the effect record, so later steps reuse it. It can still
// be null, and draw_bar then skips that part.
SPR_DATA* taken(SPR_DATA*& s) {
    if (!s) s = spr_create();
    return s;
}

void draw_bar(SPR_DATA*& frame, SPR_DATA*& fill, int32_t x, int32_t y, int32_t fill_row, int64_t len) {
    TEX_DATA* sheet = btl_ui_tex[kBtlTexBgBtlPara];
    if (SPR_DATA* f = taken(frame)) {
        spr_setup(f, sheet, x, y, 0, kFrameRow, kFrameW, kBarH, 55);
        f->visible = 1;
    }
    if (SPR_DATA* f = taken(fill)) {
        spr_setup(f, sheet, x, y, 0, fill_row, static_cast<int32_t>(2 + len), kBarH, 56);
        f->visible = 1;
    }
}

} // namespace

void btl_eff_gauge_step(BTL_EFFECT* e) {
    uint8_t* u = e->unit;
    if (!u) return btl_eff_free(e);
    e->phase = 1;
    e->time += logic_ticks;
    const bool cost = e->kind == kBtlEffCostGauge;
    const int64_t hp = plat::rd_i64(u, CHR::OFF_HP), mp = plat::rd_i64(u, CHR::OFF_MP);
    // A cost gauge previews the payment: 30 HP with a pending cost of 50 runs to 0, not to -20.
    const int64_t hp_target = cost ? std::max<int64_t>(sub_clamp64(hp, plat::rd_i64(u, CHR::OFF_COST_HP)), 0)
                                   : plat::rd_i64(u, CHR::OFF_HP_WORK);
    const int64_t mp_target = cost ? std::max<int64_t>(sub_clamp64(mp, plat::rd_i64(u, CHR::OFF_COST_MP)), 0)
                                   : plat::rd_i64(u, CHR::OFF_MP_WORK);
    // The current HP and MP are not written in this step, so each call starts from them again and
    // only the time moves the gauge on.
    const Gauge g_hp = run(hp, hp_target, plat::rd_i64(u, CHR::OFF_FINAL), e->time);
    const Gauge g_mp = run(mp, mp_target, plat::rd_i64(u, CHR::OFF_FINAL + 8), e->time);

    draw_bar(e->sprite, e->sprite2, e->x + 1, e->y + 64, 0, g_hp.len);
    // The HP bar is 7 pixels high and starts at 64, so starting at 72 leaves one pixel between the
    // bars.
    draw_bar(e->sprite3, e->sprite4, e->x + 1, e->y + 72, 16, g_mp.len);

    u[CHR::OFF_GAUGE_MARK] = 1;
    btl_panels_redraw();
    plat::wr_i64(u, CHR::OFF_SHOWN_HP, g_hp.shown);
    plat::wr_i64(u, CHR::OFF_SHOWN_MP, g_mp.shown);

    const int32_t id = static_cast<int32_t>(e->unit_id);
    const bool stage = plat::rd_u32(u, CHR::OFF_STAGE_UNIT) != 0;
    // In HP mode a stage unit makes no panel request at all. In the other modes it asks for the
    // right panel and other units for the left.
    if (e->mode == kGaugeModeHp) {
        if (!stage) btl_panel_request_none(id);
    } else if (stage) {
        btl_panel_request_right(id);
    } else {
        btl_panel_request_left(id);
    }

    // The test is greater than 15, so the step at tick 15 still draws the final values and a later
    // one frees the record. When neither value changes, the gauge is drawn once and freed in the
    // same call.
    if ((g_hp.still && g_mp.still) || e->time > kRunTicks) btl_eff_free(e);
}
