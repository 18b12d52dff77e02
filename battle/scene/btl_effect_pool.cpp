// The effect pool: allocation without stealing, the starters, the dispatch, the quiet wait and the attached step.
#include <cstdio>
#include <initializer_list>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_effect_steps.hpp"
#include "battle/scene/btl_panel.hpp"
#include "battle/scene/btl_popup.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"

// Runs short-lived effect records from one fixed array that all the starters share. A starter
// takes a free slot through btl_eff_alloc and fills in its kind, unit and map position;
// btl_eff_update then steps the plain records, while attached ones advance only through
// btl_eff_unit_overlay, for the unit they hang on. btl_eff_idle tells a waiting caller whether the
// field is quiet, and its calls also time out attached records that nobody draws. A record ends in
// btl_eff_free, which keeps attached_live in step with the live attached records.
BTL_EFFECT btl_eff_pool[kBtlEffCount];
// The slot where the next search begins, one past the last slot handed out.
int32_t btl_eff_ring = 0;
void (*btl_eff_seen)(const char* line) = nullptr;

namespace {
// Live attached records: the unit drawing asks for every unit it draws, mostly when there is none.
int32_t attached_live = 0;
} // namespace

namespace {

constexpr int32_t kEffPriority = 55;
constexpr int32_t kAttachedWait = 180;
constexpr int32_t kForcedAfter = 60;

// A resting or hidden unit, or one with its battle mark set, gets no fall.
bool blocks_fall(const uint8_t* u) {
    const uint32_t state = plat::rd_u32(u, CHR::OFF_STATE);
    return state == CHR::STATE_RESTING || state == CHR::STATE_HIDDEN || plat::rd_u32(u, CHR::OFF_BATTLE_MARK) != 0;
}

} // namespace

void btl_eff_report(const char* name, int32_t count, int64_t a, int64_t b) {
    if (!btl_eff_seen) return;
    char line[96];
    if (count == 0)
        std::snprintf(line, sizeof line, "%s", name);
    else if (count == 1)
        std::snprintf(line, sizeof line, "%s %lld", name, static_cast<long long>(a));
    else
        std::snprintf(line, sizeof line, "%s %lld %lld", name, static_cast<long long>(a), static_cast<long long>(b));
    // The line lives on this stack frame, so the listener must copy whatever it wants to keep.
    btl_eff_seen(line);
}

// Searches one full turn from the ring position and returns null when every slot is busy; a
// running effect is never overwritten. The record may come back without a sprite, so the steps
// have to check for one.
BTL_EFFECT* btl_eff_alloc() {
    for (int32_t n = 0; n < kBtlEffCount; n++) {
        const int32_t i = (btl_eff_ring + n) % kBtlEffCount;
        BTL_EFFECT* e = &btl_eff_pool[i];
        if (e->in_use) continue;
        *e = BTL_EFFECT{};
        e->in_use = 1;
        e->sprite = spr_create();
        if (e->sprite) e->sprite->priority = kEffPriority;
        btl_eff_ring = (i + 1) % kBtlEffCount;
        return e;
    }
    return nullptr;
}

void btl_eff_free(BTL_EFFECT* e) {
    if (!e) return;
    // Tested before in_use is cleared, so freeing the same record twice lowers the count only
    // once.
    if (e->in_use && e->attached) attached_live--;
    e->in_use = 0;
    tex_release(e->texture);
    e->texture = nullptr;
    for (SPR_DATA** s : {&e->sprite, &e->sprite2, &e->sprite3, &e->sprite4}) {
        spr_release(*s);
        *s = nullptr;
    }
}

void btl_eff_reset_all() {
    for (BTL_EFFECT& e : btl_eff_pool) e = BTL_EFFECT{};
    btl_eff_ring = 0;
    attached_live = 0;
    // This also resets the pop-ups, so they need no call of their own here.
    btl_eff_tex_load();
}

void btl_eff_clear_all() {
    for (BTL_EFFECT& e : btl_eff_pool)
        if (e.in_use) btl_eff_free(&e);
    btl_popup_clear_all();
}

namespace {

BTL_EFFECT* start(int32_t request, int32_t unit_id) {
    // One effect of a kind per unit, and nothing new on a unit that is already falling. The fall
    // is compared by its stored kind because its request number is translated further down.
    for (const BTL_EFFECT& e : btl_eff_pool)
        if (e.in_use && e.unit_id == static_cast<uint32_t>(unit_id) &&
            (e.kind == kBtlEffFall || e.kind == static_cast<uint32_t>(request)))
            return nullptr;
    uint8_t* u = chr_get(unit_id);
    if (!u) return nullptr;
    if (request == kBtlEffRequestFall && blocks_fall(u)) return nullptr;
    BTL_EFFECT* e = btl_eff_alloc();
    if (!e) return nullptr;
    if (request == kBtlEffRequestFall) {
        e->kind = kBtlEffFall;
        e->attached = 1;
        attached_live++;
        e->attached_unit = u;
        e->wait_countdown = kAttachedWait;
    } else {
        e->kind = static_cast<uint32_t>(request);
        e->unit = u;
    }
    e->unit_id = static_cast<uint32_t>(unit_id);
    // Cells are 80 pixels wide and high: with no map offset, cell 3, 2 gives x 240 and y 160.
    e->x = btl_map_ofs_x + 80 * plat::rd_i32(u, CHR::OFF_CELL_X);
    e->y = btl_map_ofs_y + 80 * plat::rd_i32(u, CHR::OFF_CELL_Y);
    return e;
}

} // namespace

BTL_EFFECT* btl_eff_start(int32_t request, int32_t unit_id) {
    btl_eff_report("btl_eff_start", 2, request, unit_id);
    return start(request, unit_id);
}

// Goes past the checks in start, so a unit can carry several blinks, or a blink beside a fall.
BTL_EFFECT* btl_eff_start_kind19(int32_t unit_id, int32_t actor_id) {
    btl_eff_report("btl_eff_start_kind19", 2, unit_id, actor_id);
    uint8_t* u = chr_get(unit_id);
    if (!u) return nullptr;
    BTL_EFFECT* e = btl_eff_alloc();
    if (!e) return nullptr;
    e->kind = kBtlEffBlink;
    e->attached = 1;
    attached_live++;
    e->attached_unit = u;
    // The actor in the record's own unit, so that the blink sounds the action that struck.
    e->unit_id = static_cast<uint32_t>(actor_id);
    e->unit_id2 = static_cast<uint32_t>(unit_id);
    e->wait_countdown = kAttachedWait;
    e->x = btl_map_ofs_x + 80 * plat::rd_i32(u, CHR::OFF_CELL_X);
    e->y = btl_map_ofs_y + 80 * plat::rd_i32(u, CHR::OFF_CELL_Y);
    return e;
}

// The amount is ignored. HP and MP gauges share one kind, so while one runs on a unit the other is
// refused and null comes back.
BTL_EFFECT* btl_eff_gauge_start(int32_t unit_id, int64_t, int64_t mode) {
    BTL_EFFECT* e = start(kBtlEffGauge, unit_id);
    if (e) e->mode = mode;
    return e;
}
BTL_EFFECT* btl_eff_bar_hp(int32_t unit_id, int64_t amount) {
    btl_eff_report("btl_eff_bar_hp", 2, unit_id, amount);
    return btl_eff_gauge_start(unit_id, amount, kGaugeModeHp);
}
BTL_EFFECT* btl_eff_bar_mp(int32_t unit_id, int64_t amount) {
    btl_eff_report("btl_eff_bar_mp", 2, unit_id, amount);
    return btl_eff_gauge_start(unit_id, amount, kGaugeModeMp);
}
BTL_EFFECT* btl_eff_kind26_start(int32_t unit_id) {
    BTL_EFFECT* e = start(kBtlEffCostGauge, unit_id);
    if (e) e->mode = kGaugeModeCost;
    return e;
}
BTL_EFFECT* btl_eff_kind26(int32_t unit_id) {
    btl_eff_report("btl_eff_kind26", 1, unit_id);
    return btl_eff_kind26_start(unit_id);
}

void btl_eff_update() {
    btl_panel_requests_clear();
    for (BTL_EFFECT& e : btl_eff_pool) {
        // Attached records are stepped while their unit is drawn; stepping them here as well would
        // run them twice.
        if (!e.in_use || e.attached) continue;
        btl_ui_mark_set();
        btl_eff_step(&e);
    }
    btl_popup_update();
}

int32_t btl_eff_idle() {
    int32_t live = 0;
    for (BTL_EFFECT& e : btl_eff_pool) {
        if (!e.in_use) continue;
        // Counted before it can expire below, so the call that ends the last record still answers
        // 0 and only a later one can report quiet.
        live++;
        if (!e.attached) continue;
        if (e.wait_countdown != 0) {
            e.wait_countdown--;
            // Never drawn: its unit is off the view. A fall still does its bookkeeping.
            if (e.wait_countdown == 0 && e.phase == 0) {
                btl_eff_attached_expire(&e);
                continue;
            }
        }
        if (e.phase == 0) continue;
        // steps_seen grows with each overlay call, so this fires once the waits lead the draws by
        // 60. Time 10000 takes a fall's alpha below 0 and step 100 is past a blink's 8, so the
        // single step that follows ends either kind.
        if (++e.waits_seen >= e.steps_seen + kForcedAfter) {
            e.time = 10000;
            e.step = 100;
            btl_eff_unit_overlay(e.attached_unit, &e, nullptr);
        }
    }
    if (live) return 0;
    return btl_popup_idle_release();
}

BTL_EFFECT* btl_eff_find_on_unit(const uint8_t* unit) {
    if (!unit || attached_live <= 0) return nullptr;
    for (BTL_EFFECT& e : btl_eff_pool)
        if (e.in_use && e.attached && e.attached_unit == unit) return &e;
    return nullptr;
}

void btl_eff_unit_overlay(uint8_t* unit, BTL_EFFECT* e, SPR_DATA* unit_sprite) {
    if (!unit || !e || !e->in_use) return;
    // Counted once per call, even when the fast setting runs four steps.
    e->steps_seen++;
    const int32_t steps = btl_eff_fast() ? 4 : 1;
    // A step may free the record, hence the in_use test before each further one.
    for (int32_t i = 0; i < steps && e->in_use; i++) btl_eff_attached_step(e, unit, unit_sprite);
}
