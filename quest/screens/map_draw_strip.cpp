// The strip's passes: the back pictures of the 17 visible columns with their scenery, the chapter boss, a large
// unit's cell before the front pictures of its map, the rows of units between the front layer's cells, the grid
// lines and the party's footsteps.
#include <algorithm>
#include <cstring>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_occupancy.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/scene/btl_overlay.hpp"
#include "battle/scene/btl_ui.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "platform/bytes.hpp"
#include "quest/encounter.hpp"
#include "quest/map_cells.hpp"
#include "quest/map_col_cache.hpp"
#include "quest/map_strip.hpp"
#include "quest/screens/map_draw.hpp"
#include "quest/screens/map_unit_index.hpp"
#include "quest/strip_layout.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "ui/toolkit/sprite_cut.hpp"

TEX_DATA* map_asi_mov_tex[4];

namespace {

constexpr int32_t kCell = kMapCellPx;
constexpr int32_t kStripH = kCell * static_cast<int32_t>(STRIP::ROWS);
constexpr int32_t kMaxSide = 2046;
constexpr int32_t kBossPicture = 512;
constexpr uint32_t kBossSeen = 2;
constexpr int32_t kGridRows = 7;
constexpr int32_t kFootW = 160, kFootH = 720;
// The object kinds drawn higher than their cell: the rock 28 pixels, the pillar 18.
constexpr int32_t kRockRaise = 28, kPillarRaise = 18;
// Maps of these kinds have one large unit whose cell goes before the front layer.
constexpr int32_t kLargeMapFirst = 23, kLargeMapLast = 25;

const uint8_t* strip() {
    return sys_para + SP::OFF_STAGE_STRIP;
}
uint32_t strip_u32(uint32_t off) {
    return plat::rd_u32(strip(), off);
}
bool in_mission() {
    return plat::rd_u32(sys_para, SP::OFF_MISSION_FLAG) != 0;
}

// One visible column: where it stands and which map column it shows.
struct Column {
    int32_t x;
    uint32_t strip_col;
    MAP_COL* rec; // null when the column is empty or its map found no record
    int32_t map_col;
};

int32_t ofs_x() {
    return btl_map_ofs_x + map_draw_ofs_x;
}
int32_t ofs_y() {
    return btl_map_ofs_y + map_draw_ofs_y;
}

Column column(int32_t i) {
    Column c{ofs_x() + i * kCell, strip_u32(STRIP::OFF_FIRST_COLUMN) + static_cast<uint32_t>(i), nullptr, 0};
    if (c.strip_col >= STRIP::COLUMNS) return c;
    const int32_t map = plat::rd_i32(strip(), STRIP::column_map(c.strip_col));
    c.map_col = plat::rd_i32(strip(), STRIP::column_col(c.strip_col));
    if (map != 0) c.rec = map_col_find(map, c.map_col);
    return c;
}

// Scenery: a unit kind's picture at its own size, two pixels down, the obstacles raised.
void draw_object(int32_t x, int32_t y, uint32_t kind) {
    if (kind == 0) return;
    const CHR_GFX* g = chr_gfx_get(static_cast<int32_t>(kind));
    if (!g || !g->main) return;
    int32_t raise = 0;
    if (kind == static_cast<uint32_t>(kObjectRock)) raise = kRockRaise;
    if (kind == static_cast<uint32_t>(kObjectPillar)) raise = kPillarRaise;
    const int32_t w = std::min(picture_width(g->main), kMaxSide);
    const int32_t h = std::min(picture_height(g->main), kMaxSide);
    sprite_draw_part(g->main, 0, 0, w, h, x, y + 2 - raise);
}

void column_pass(const Column* cols) {
    for (int32_t i = 0; i < kMapColVisible; i++) {
        const Column& c = cols[i];
        if (c.strip_col >= STRIP::COLUMNS) continue;
        if (c.rec) sprite_draw_part(c.rec->back, c.map_col * kCell, 0, kCell, kStripH, c.x, ofs_y());
        for (uint32_t r = 0; r < STRIP::ROWS; r++)
            draw_object(c.x, ofs_y() + static_cast<int32_t>(r) * kCell,
                        strip_u32(STRIP::cell(STRIP::OFF_BACK, c.strip_col, r)));
    }
}

void chapter_boss() {
    if (in_mission() || !encounter_is_boss()) return;
    if (plat::rd_u32(sys_para, SP::OFF_ENCOUNTER_BOSS_STATE) != kBossSeen) return;
    const uint8_t* boss = map_unit_record(plat::rd_i32(sys_para, SP::OFF_ENCOUNTER_BOSS_ID));
    if (!boss) return;
    const CHR_GFX* g = chr_gfx_get(btl_unit::kind(boss));
    if (g)
        sprite_draw_scaled(g->main, map_unit_x(boss) + plat::rd_i32(boss, CHR::OFF_PIXEL_X),
                           map_unit_y(boss) + plat::rd_i32(boss, CHR::OFF_PIXEL_Y), kBossPicture, kBossPicture);
}

void front_cell(const Column& c, uint32_t r) {
    if (c.rec && c.rec->front && c.map_col >= 0 && c.map_col < static_cast<int32_t>(MAPTBL::MAP_COLUMNS) &&
        c.rec->empty[c.map_col][r] == 0)
        sprite_draw_part(c.rec->front, c.map_col * kCell, static_cast<int32_t>(r) * kCell, kCell, kCell, c.x,
                         ofs_y() + static_cast<int32_t>(r) * kCell);
}

// A large unit's map: its cell first, then every front cell that has content.
void large_unit_pass(SPR_DATA* s, const Column* cols) {
    if (const uint8_t* u = map_unit_record(btl_cell_mark_last)) map_draw_units(s, btl_unit::cell(u), kMapUnitsLarge);
    for (int32_t i = 0; i < kMapColVisible; i++)
        for (uint32_t r = 0; r < STRIP::ROWS; r++) front_cell(cols[i], r);
}

// Flyers and swimmers stand over the front layer; everyone else behind it.
bool above_front(int32_t cell) {
    uint8_t* u = map_unit_record(btl_unit_map[cell]);
    if (!u) return false;
    const uint32_t cls = chr_move_class(u);
    return cls == 1 || cls == 2;
}

void row_pass(SPR_DATA* s, const Column* cols, bool large_map) {
    const int32_t mode = large_map ? kMapUnitsAfterLarge : kMapUnitsRow;
    for (uint32_t r = 0; r < STRIP::ROWS; r++)
        for (int32_t i = 0; i < kMapColVisible; i++) {
            const Column& c = cols[i];
            const int32_t cell = r >= 1 ? (static_cast<int32_t>(r) - 1) * BTL_STRIP_COLS + i : -1;
            const bool deferred = cell >= 0 && above_front(cell);
            if (cell >= 0 && !deferred) map_draw_units(s, cell, mode);
            if (c.strip_col < STRIP::COLUMNS)
                draw_object(c.x, ofs_y() + static_cast<int32_t>(r) * kCell,
                            strip_u32(STRIP::cell(STRIP::OFF_FRONT, c.strip_col, r)));
            if (!large_map) front_cell(c, r);
            if (deferred) map_draw_units(s, cell, mode);
        }
}

// One-pixel lines along the edges of the battle grid's cells.
void grid_lines() {
    constexpr uint8_t kShade = 0, kAlpha = 96;
    const int32_t top = btl_map_ofs_y, bottom = btl_map_ofs_y + kGridRows * kCell;
    for (int32_t i = 0; i <= kMapColVisible; i++)
        sprite_draw_rect(btl_map_ofs_x + i * kCell, top, 1, bottom - top, kShade, kShade, kShade, kAlpha);
    for (int32_t r = 0; r <= kGridRows; r++)
        sprite_draw_rect(btl_map_ofs_x, top + r * kCell, kMapColVisible * kCell, 1, kShade, kShade, kShade, kAlpha);
}

void footsteps() {
    if (in_mission()) return;
    TEX_DATA* t = btl_map_ofs_x == 0 ? btl_ui_tex[kBtlTexMapAsiDef] : map_asi_mov_tex[(btl_map_ofs_x / 16) & 3];
    if (!t) return;
    SPR_DATA s{};
    spr_reset(&s);
    sprite_fit_picture(&s, t);
    s.w = kFootW, s.h = kFootH;
    s.r = map_flash.r, s.g = map_flash.g, s.b = map_flash.b;
    spr_draw(&s);
}

} // namespace

void map_draw_strip(SPR_DATA* s) {
    if (!s || !sys_para || !map_strip_active) return;
    btl_occupancy_build();
    map_unit_index_build();
    Column cols[kMapColVisible];
    for (int32_t i = 0; i < kMapColVisible; i++) cols[i] = column(i);

    column_pass(cols);
    chapter_boss();
    const int32_t map = stage_map_id(static_cast<int32_t>(strip_u32(STRIP::OFF_STAGE)));
    const int32_t kind = map_para_kind(map);
    const bool large_map = strip_u32(STRIP::OFF_FLOOR) == 0 && kind >= kLargeMapFirst && kind <= kLargeMapLast;
    if (large_map) large_unit_pass(s, cols);
    // The acting unit's range and the band's rows lie on the ground, under the units.
    if (btl_overlay.area_on) btl_overlay_draw_range();
    if (btl_overlay.band_rows > 0) btl_overlay_draw_enemies();
    row_pass(s, cols, large_map);
    if (sys_save[OFF_SYS_SAVE_OPT_GRID]) grid_lines();
    footsteps();
    map_unit_index_drop();
}
