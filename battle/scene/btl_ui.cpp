/*
 * Owns the field's shared textures, sprites, offsets and HUD flags. btl_ui_load fills the first
 * slots of the texture table and creates four sprites, and btl_ui_release gives everything back
 * and nulls the pointers. Later slots are filled elsewhere but released here with the rest.
 * Between the two calls, the mark functions raise a flag and, on lowering it, hide the turn
 * banner.
 */
#include "battle/scene/btl_ui.hpp"

#include <initializer_list>

#include "battle/scene/btl_effect.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"

int32_t btl_map_ofs_x = 0;
int32_t btl_map_ofs_y = 0;
int32_t map_draw_ofs_x = 0;
int32_t map_draw_ofs_y = 0;
int32_t map_detail_on = 0;

TEX_DATA* btl_ui_tex[kBtlTexSlots];
// These names are references into the table, not copies: storing or nulling a slot shows through
// both names at once.
TEX_DATA*& btl_tex_bg_sita_win = btl_ui_tex[kBtlTexBgSitaWin];
TEX_DATA*& btl_tex_bg_com = btl_ui_tex[kBtlTexBgCom];
TEX_DATA*& btl_tex_para_map_kaz = btl_ui_tex[kBtlTexParaMapKaz];
TEX_DATA*& btl_tex_com_ita = btl_ui_tex[kBtlTexComIta];
TEX_DATA*& btl_tex_sort_ita = btl_ui_tex[kBtlTexSortIta];
TEX_DATA*& btl_tex_sel_waku = btl_ui_tex[kBtlTexSelWaku];

SPR_DATA* btl_spr_turn_banner = nullptr;
SPR_DATA* btl_spr_result_veil = nullptr;
SPR_DATA* btl_spr_field = nullptr;
SPR_DATA* btl_spr_sysbar_cursor = nullptr;

uint32_t btl_ui_mark = 0;
uint32_t btl_ui_timer = 0;
int32_t btl_ui_hide_indicator = 0;

namespace {

// The index of a label is its slot in btl_ui_tex, so the order must match BtlUiTex up to
// kBtlTexLoaded.
constexpr const char* kLabels[kBtlTexLoaded] = {
    "CID_MAP_ASI_DEF",    "CID_COM_ITA",  "CID_BG_BTL_PARA", "CID_HANTEI",       "CID_SEL_WAKU",
    "CID_WIN_BAR",        "CID_BG_COM",   "CID_PARA_KAZ",    "CID_PARA_MAP_KAZ", "CID_BTL_ACT_SEL_OFF",
    "CID_BTL_ACT_SEL_ON", "CID_SORT_ITA", "CID_BG_SITA_WIN",
};

constexpr int32_t kBannerPriority = 55;
constexpr int32_t kVeilPriority = 178;
constexpr uint8_t kVeilAlpha = 64;

SPR_DATA* hidden_sprite(int32_t priority) {
    SPR_DATA* s = spr_create();
    if (s) s->priority = priority;
    return s;
}

} // namespace

void btl_ui_load() {
    if (sys_para) plat::wr_i64(sys_para, SP::OFF_LEVEL_GAUGE, 0);
    btl_map_ofs_x = btl_map_ofs_y = 0;
    for (int32_t i = 0; i < kBtlTexLoaded; i++) btl_ui_tex[i] = tex_load(kLabels[i]);
    btl_spr_turn_banner = hidden_sprite(kBannerPriority);
    btl_spr_result_veil = hidden_sprite(kVeilPriority);
    if (btl_spr_result_veil) btl_spr_result_veil->a = kVeilAlpha;
    btl_spr_field = hidden_sprite(0);
    btl_spr_sysbar_cursor = hidden_sprite(0);
    sysbar_build();
}

void btl_ui_release() {
    btl_eff_report("btl_ui_release", 0);
    // The effects go first, while the shared textures and sprites still exist.
    btl_eff_clear_all();
    for (TEX_DATA*& t : btl_ui_tex) {
        tex_release(t);
        t = nullptr;
    }
    // The list holds the addresses of the globals, so the loop can null the variables themselves
    // after releasing the sprites.
    for (SPR_DATA** s : {&btl_spr_turn_banner, &btl_spr_result_veil, &btl_spr_field, &btl_spr_sysbar_cursor}) {
        spr_release(*s);
        *s = nullptr;
    }
}

// One step a frame, however many steps the effects take with the fast actions.
void btl_ui_timer_tick() {
    btl_ui_timer++;
}

void btl_ui_mark_set() {
    btl_ui_mark = 1;
}

void btl_ui_mark_clear() {
    // The banner is hidden only when a raised flag is lowered; with the flag already down, a
    // visible banner is left alone.
    if (!btl_ui_mark) return;
    btl_ui_mark = 0;
    if (btl_spr_turn_banner) btl_spr_turn_banner->visible = 0;
}

void btl_ui_marker_release() {
    tex_release(btl_ui_tex[kBtlTexStageMarker]);
    // The null keeps btl_ui_release from releasing the same texture a second time.
    btl_ui_tex[kBtlTexStageMarker] = nullptr;
}

void btl_comk_off() {
    comk_input_off();
}
void btl_comk_on() {
    comk_input_on();
}
