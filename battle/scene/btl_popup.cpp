// The pop-up pool: adding with the per-unit stacking, the per-frame step, and the release of the effect pictures
// once nothing is alive.
#include "battle/scene/btl_popup.hpp"

#include <cstdio>

#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_para_layout.hpp"
#include "data/skill.hpp"
#include "gfx/sprite_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"

BTL_POPUP btl_popup_pool[kBtlPopupCount];

namespace {

// The unit's live numbers by line, rebuilt on every add.
BTL_POPUP* scratch[kBtlPopupCount];

constexpr int32_t kLineStep = 27;

// snprintf returns the number of characters without the terminator, and a minus sign counts: -123
// gives 4. The longest 64-bit value takes 20 characters, so 24 bytes hold it.
int32_t text_len(int64_t v) {
    char buf[24];
    return std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
}

// Needs value and status already set in the record. The eight fixed sprites are one background and
// seven glyphs, so a 10-character number takes 3 extra ones and a 20-character number takes all
// 13. A mark is drawn with the first sprite only and needs no extras.
void take_sprites(BTL_POPUP* p) {
    for (SPR_DATA*& s : p->sprites) s = spr_create();
    if (p->status) return;
    const int32_t beyond = text_len(p->value) - 7;
    for (int32_t i = 0; i < beyond && i < kPopupExtraSprites; i++) p->extra[i] = spr_create();
}

} // namespace

// The record comes back zeroed and still with in_use 0. It is claimed only when the caller sets
// in_use, so a second call before that would return the same record.
BTL_POPUP* btl_popup_alloc() {
    for (BTL_POPUP& p : btl_popup_pool)
        if (!p.in_use) {
            p = BTL_POPUP{};
            return &p;
        }
    return nullptr;
}

// Extra pointers that were never filled are null and go to spr_release as well. Zeroing the record
// afterwards both frees the slot and drops the old pointers.
void btl_popup_free(BTL_POPUP* p) {
    if (!p) return;
    for (SPR_DATA* s : p->sprites) spr_release(s);
    for (SPR_DATA* s : p->extra) spr_release(s);
    *p = BTL_POPUP{};
}

// Only the records are zeroed here and no sprite is released; btl_popup_clear_all is the call that
// gives back the sprites of live pop-ups.
void btl_popup_reset_all() {
    for (BTL_POPUP& p : btl_popup_pool) p = BTL_POPUP{};
}

void btl_popup_add(uint8_t* unit, uint32_t type, int64_t value, uint32_t scaled) {
    if (!unit) return;
    BTL_POPUP* p = btl_popup_alloc();
    if (!p) return;
    const uint32_t id = plat::rd_u32(unit, CHR::OFF_UNIT_ID);
    int32_t n = 0;
    uint32_t top = 0;
    for (BTL_POPUP& q : btl_popup_pool)
        if (q.in_use && q.unit_id == id && q.status == 0 && q.line < kBtlPopupCount) {
            scratch[q.line] = &q;
            n++;
            if (q.line + 1 > top) top = q.line + 1;
        }
    p->value = value;
    p->in_use = 1;
    p->type = type;
    p->life = kPopupLife;
    p->scaled = scaled;
    p->unit_id = id;
    p->status = type == kPopupStatus || type == kPopupStatus2 ? 1 : 0;
    p->line = static_cast<uint32_t>(n);
    // Must follow the assignments of value and status, from which the number of sprites is worked
    // out.
    take_sprites(p);
    const int32_t cx = btl_map_ofs_x + 80 * plat::rd_i32(unit, CHR::OFF_CELL_X);
    const int32_t cy = btl_map_ofs_y + 80 * plat::rd_i32(unit, CHR::OFF_CELL_Y);
    if (p->status) {
        p->line = 0;
        p->x = cx;
        p->y = cy;
        // A mark stands on the cell and leaves the stack as it is. The scratch entries must still
        // be cleared, or the next add would find another unit's records in them.
        for (uint32_t l = 0; l < top; l++) scratch[l] = nullptr;
        return;
    }
    // Older numbers stand 27 pixels higher each, the newest lowest; gaps left by expired ones close up.
    int32_t i = 0;
    auto place = [&](BTL_POPUP* q) {
        q->line = static_cast<uint32_t>(i);
        q->x = cx - 56;
        // With two older numbers (n = 2) the offsets from cy are -88, -61 and -34. The newest
        // lands at cy - 34 whatever n is, and the older ones move up.
        q->y = cy - 7 + kLineStep * (i - (n + 1));
        i++;
    };
    // Rewriting line inside place does not disturb the walk, which goes by the scratch index. Each
    // entry is nulled once used, so the table is empty again for the next add.
    for (uint32_t l = 0; l < top; l++)
        if (scratch[l]) {
            place(scratch[l]);
            scratch[l] = nullptr;
        }
    place(p);
}

namespace {
// The typed forms: the test seam's report, then the add (status marks show no number: value 0).
void add_reported(const char* name, uint8_t* unit, uint32_t type, int64_t shown, uint32_t scaled) {
    // The report is made even for a null unit, with id -1; btl_popup_add then returns without
    // adding anything.
    btl_eff_report(name, 2, unit ? plat::rd_i32(unit, CHR::OFF_UNIT_ID) : -1, shown);
    const bool mark = type == kPopupStatus || type == kPopupStatus2;
    btl_popup_add(unit, type, mark ? 0 : shown, scaled);
}
} // namespace

void btl_popup_hp_damage(uint8_t* unit, int64_t value) {
    add_reported("btl_popup_hp_damage", unit, kPopupHpDamage, value, 0);
}
void btl_popup_mp_damage(uint8_t* unit, int64_t value) {
    add_reported("btl_popup_mp_damage", unit, kPopupMpDamage, value, 0);
}
void btl_popup_hp_heal(uint8_t* unit, int64_t value) {
    add_reported("btl_popup_hp_heal", unit, kPopupHpHeal, value, 0);
}
void btl_popup_mp_heal(uint8_t* unit, int64_t value) {
    add_reported("btl_popup_mp_heal", unit, kPopupMpHeal, value, 0);
}
void btl_popup_hp_damage_scaled(uint8_t* unit, int32_t hundredths) {
    add_reported("btl_popup_hp_damage_scaled", unit, kPopupHpDamage, hundredths, 1);
}
void btl_popup_hp_heal_scaled(uint8_t* unit, int32_t hundredths) {
    add_reported("btl_popup_hp_heal_scaled", unit, kPopupHpHeal, hundredths, 1);
}
void btl_popup_status10(uint8_t* unit, int32_t skill) {
    // The skill id travels in the scaled argument, where draw_mark reads it to choose the colour
    // sheet.
    add_reported("btl_popup_status10", unit, kPopupStatus, skill, static_cast<uint32_t>(skill));
}
void btl_popup_status11(uint8_t* unit, int32_t skill) {
    add_reported("btl_popup_status11", unit, kPopupStatus2, skill, static_cast<uint32_t>(skill));
}

void btl_popup_update() {
    const int32_t step = frame_step();
    for (BTL_POPUP& p : btl_popup_pool) {
        if (!p.in_use) continue;
        // Life is lowered before drawing, so a record that reaches 0 is freed without being drawn
        // again. With steps of 16, a life of 480 gives 29 drawings and the 30th step frees it. Age
        // grows after the drawing, so a mark starts its scroll at 0.
        p.life -= step;
        if (p.life > 0) {
            btl_popup_step(&p);
            p.age += step;
        } else {
            btl_popup_free(&p);
        }
    }
}

int32_t btl_popup_idle_release() {
    for (const BTL_POPUP& p : btl_popup_pool)
        if (p.in_use) return 0;
    // Slots below kBtlEffTexSequences stay loaded for the next pop-ups; btl_popup_clear_all
    // releases those too.
    for (int32_t i = kBtlEffTexSequences; i < kBtlEffTexCount; i++) btl_eff_tex_release(i);
    return 1;
}

int32_t btl_popup_idle() {
    btl_eff_report("btl_popup_idle", 0);
    return btl_popup_idle_release();
}

void btl_popup_clear_all() {
    for (BTL_POPUP& p : btl_popup_pool)
        if (p.in_use) btl_popup_free(&p);
    for (int32_t i = 0; i < kBtlEffTexCount; i++) btl_eff_tex_release(i);
}
