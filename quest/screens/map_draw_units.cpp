// The units of one cell of the strip: the side-3 unit and a unit of another side, the enemy with its aura and
// acted mark, then the party unit; a unit whose fall or blink runs is drawn by that effect instead.
#include <cstring>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_effect.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "platform/bytes.hpp"
#include "quest/map_kiri.hpp"
#include "quest/screens/map_draw.hpp"
#include "quest/screens/map_unit_index.hpp"
#include "ui/toolkit/sprite_cut.hpp"

MAP_FLASH map_flash = {255, 255, 255};

namespace {

constexpr int32_t kCell = 80;
constexpr int32_t kBossPicture = 512;
constexpr uint32_t kSide3 = 3;
constexpr uint32_t kRoleLookalike = 5, kRoleMarker = 8;
constexpr int32_t kLookalikeKind = 667;
constexpr int32_t kSide3Drop = 14, kMarkerDrop = 6;
constexpr uint32_t kMarkChapterBoss = 4, kMarkMapBoss = 5;
constexpr int32_t kRaisedFirst = 1174, kRaisedLast = 1176, kRaise = 20;
constexpr int32_t kAuraSize = 128, kAuraLeft = 16, kAuraUp = 30;
constexpr int32_t kActedRow = 32, kActedH = 14;

// The unit of an occupancy map on the cell when its side passes the test (the maps as the rules read them, the
// records from this frame's index).
template <typename F> uint8_t* on_map(const int32_t* map, int32_t cell, F side_ok) {
    if (cell < 0 || cell >= BTL_OCC_MAP) return nullptr;
    uint8_t* u = map_unit_record(map[cell]);
    return u && side_ok(btl_unit::side(u)) ? u : nullptr;
}
bool enemy_side(uint32_t side) {
    return side == BTL_SIDE_ENEMY;
}

bool raised_kind(int32_t kind) {
    return kind >= kRaisedFirst && kind <= kRaisedLast;
}

// The kind whose pictures the unit shows: the picture-kind override when set.
int32_t picture_kind(const uint8_t* u) {
    if (plat::rd_u32(u, CHR::OFF_BORROWED) != 0) return plat::rd_i32(u, CHR::OFF_BORROWED_KIND);
    return btl_unit::kind(u);
}

// The scratch sprite on a picture at (x, y), w x h on screen from the whole picture, in the flash colour.
void put_picture(SPR_DATA* s, TEX_DATA* tex, int32_t x, int32_t y, int32_t w, int32_t h) {
    spr_reset(s);
    sprite_fit_picture(s, tex);
    s->x = x, s->y = y, s->w = w, s->h = h;
    s->r = map_flash.r, s->g = map_flash.g, s->b = map_flash.b;
}

// The unit's picture in the scratch sprite; false when the kind has none (nothing is drawn for it).
bool compose(SPR_DATA* s, const uint8_t* u, int32_t kind, int32_t drop, int32_t mode) {
    const CHR_GFX* g = chr_gfx_get(kind);
    if (!g || !g->main) return false;
    const int32_t x = map_unit_x(u) + plat::rd_i32(u, CHR::OFF_PIXEL_X);
    int32_t y = map_unit_y(u) + plat::rd_i32(u, CHR::OFF_PIXEL_Y) + drop;
    if (raised_kind(btl_unit::kind(u))) y -= kRaise;
    if (plat::rd_u32(u, CHR::OFF_STAGE_MARKER) == kMarkChapterBoss) {
        // The chapter boss stands over its second picture, which the large unit's own pass leaves out.
        if (mode != kMapUnitsLarge && g->field) {
            put_picture(s, g->field, x, y, kBossPicture, kBossPicture);
            spr_draw(s);
        }
        put_picture(s, g->main, x, y, kBossPicture, kBossPicture);
    } else {
        put_picture(s, g->main, x, y, kCell, kCell);
    }
    return true;
}

// The picture, or the running fall or blink that draws it; true when an effect drew it (no decorations then).
bool draw_picture(SPR_DATA* s, uint8_t* u) {
    if (BTL_EFFECT* e = btl_eff_find_on_unit(u)) {
        btl_eff_unit_overlay(u, e, s);
        return true;
    }
    spr_draw(s);
    return false;
}

void draw_plain(SPR_DATA* s, uint8_t* u, int32_t kind, int32_t drop, int32_t mode) {
    if (compose(s, u, kind, drop, mode)) draw_picture(s, u);
}

void draw_aura(SPR_DATA* s, const uint8_t* u) {
    const uint32_t mark = plat::rd_u32(u, CHR::OFF_STAGE_MARKER);
    if (mark == 0 || mark == kMarkChapterBoss || raised_kind(btl_unit::kind(u))) return;
    TEX_DATA* aura = mark >= kMarkMapBoss ? map_kiri.boss_eff : map_kiri.boss_eff2;
    if (!aura) return;
    put_picture(s, aura, map_unit_x(u) - kAuraLeft, map_unit_y(u) - kAuraUp, kAuraSize, kAuraSize);
    s->r = s->g = s->b = 255;
    spr_draw(s);
}

void draw_acted_mark(const uint8_t* u) {
    sprite_draw_part(btl_ui_tex[kBtlTexBgBtlPara], 0, kActedRow, kCell, kActedH, map_unit_x(u) + 1, map_unit_y(u) + 50);
}

void draw_marker_frame(const uint8_t* u) {
    sprite_draw_part(btl_tex_sel_waku, 0, 0, kCell, kCell, map_unit_x(u), map_unit_y(u));
}

// The enemy of the cell; false when nothing more is drawn for the cell.
bool draw_enemy(SPR_DATA* s, int32_t cell, int32_t mode) {
    uint8_t* last = on_map(btl_marked_map, cell, enemy_side);
    uint8_t* u = last ? last : on_map(btl_unit_map, cell, enemy_side);
    if (!u) return true;
    const uint32_t state = btl_unit::state(u);
    if ((last && mode == kMapUnitsAfterLarge) || state == CHR::STATE_HIDDEN || state == CHR::STATE_WALKING)
        return false;
    draw_aura(s, u);
    if (!compose(s, u, picture_kind(u), 0, mode)) return true;
    if (state == CHR::STATE_ACTED) s->r = 255, s->g = 64, s->b = 64;
    if (draw_picture(s, u)) return false;
    if (state == CHR::STATE_ACTED) draw_acted_mark(u);
    if (map_detail_on) {
        map_draw_hp_gauge(u, s);
        map_draw_name_plate(u, s);
    }
    map_draw_status_icons(u, s);
    return true;
}

void draw_party(SPR_DATA* s, int32_t cell, int32_t mode) {
    uint8_t* u = on_map(btl_unit_map, cell, [](uint32_t side) { return side == BTL_SIDE_PARTY; });
    if (!u) return;
    const uint32_t state = btl_unit::state(u);
    if (state == CHR::STATE_PLACED || state == CHR::STATE_HIDDEN || state == CHR::STATE_WALKING) return;
    if (!compose(s, u, picture_kind(u), 0, mode)) return;
    if (state == CHR::STATE_ACTED) s->r = 255, s->g = 64, s->b = 64;
    const int64_t hp = btl_unit::hp(u);
    if (hp != 0 && hp <= map_aura_drain()) s->r = 255, s->g = 255, s->b = 0;
    if (draw_picture(s, u)) return;
    if (state == CHR::STATE_ACTED) draw_acted_mark(u);
    const uint8_t mark = map_unit_mark(u);
    if (map_detail_on || state == CHR::STATE_RESTING) map_draw_hp_gauge(u, s);
    if (map_detail_on || mark) map_draw_name_plate(u, s);
    map_draw_status_icons(u, s);
    if (mark & 2) draw_marker_frame(u);
}

} // namespace

int32_t map_unit_x(const uint8_t* u) {
    return btl_map_ofs_x + kCell * btl_unit::col(u) + plat::rd_i32(u, CHR::OFF_DRAW_OFS_X);
}
int32_t map_unit_y(const uint8_t* u) {
    return btl_map_ofs_y + kCell * btl_unit::row(u) + plat::rd_i32(u, CHR::OFF_DRAW_OFS_Y);
}

uint8_t map_unit_mark(const uint8_t* u) {
    const int32_t id = btl_unit::id(u);
    uint8_t mark = 0;
    if (id == btl_hover_unit) mark |= 1;
    if (id == btl_sel_unit) mark |= 2;
    return mark;
}

void map_draw_units(SPR_DATA* s, int32_t cell, int32_t mode) {
    if (!s) return;
    if (uint8_t* u = on_map(btl_side3_map, cell, [](uint32_t side) { return side == kSide3; }))
        draw_plain(s, u, picture_kind(u), kSide3Drop, mode);
    auto other = [](uint32_t side) { return side != BTL_SIDE_PARTY && side != BTL_SIDE_ENEMY; };
    if (uint8_t* u = on_map(btl_unit_map, cell, other)) {
        const uint32_t role = btl_unit::side(u);
        const int32_t kind = role == kRoleLookalike ? kLookalikeKind : picture_kind(u);
        draw_plain(s, u, kind, role == kRoleMarker ? kMarkerDrop : 0, mode);
    }
    if (!draw_enemy(s, cell, mode)) return;
    draw_party(s, cell, mode);
}
