// The field map's shared pictures and sprites, made when the scene "main" starts and released when it ends, the
// two offsets through which everything on the map is placed, and the turn-banner flag.
#pragma once
#include <cstdint>

#include "battle/rules/btl_scene_calls.hpp"

struct SPR_DATA;
struct TEX_DATA;

// The shared texture table: the pictures loaded by btl_ui_load, then slots that other screens fill.
enum BtlUiTex : int32_t {
    kBtlTexMapAsiDef,
    kBtlTexComIta,
    kBtlTexBgBtlPara, // effect labels and gauges
    kBtlTexHantei,
    kBtlTexSelWaku,
    kBtlTexWinBar,
    kBtlTexBgCom,
    kBtlTexParaKaz,
    kBtlTexParaMapKaz,
    kBtlTexActSelOff,
    kBtlTexActSelOn,
    kBtlTexSortIta,
    kBtlTexBgSitaWin,
    kBtlTexLoaded, // the slots below are filled by the screens that need them
    kBtlTexTurnBanner = kBtlTexLoaded,
    kBtlTexStageMarker,
    kBtlTexResult,
    kBtlTexSlots
};
extern TEX_DATA* btl_ui_tex[kBtlTexSlots];
// Names the bars and party screens use for their slots of the table.
extern TEX_DATA*& btl_tex_bg_sita_win;
extern TEX_DATA*& btl_tex_bg_com;
extern TEX_DATA*& btl_tex_para_map_kaz;
extern TEX_DATA*& btl_tex_com_ita;
extern TEX_DATA*& btl_tex_sort_ita;
extern TEX_DATA*& btl_tex_sel_waku;

// The shared sprites, hidden until their owner shows them.
extern SPR_DATA* btl_spr_turn_banner;   // priority 55 at (0, 0)
extern SPR_DATA* btl_spr_result_veil;   // priority 178, alpha 64
extern SPR_DATA* btl_spr_field;         // the field mode's own
extern SPR_DATA* btl_spr_sysbar_cursor; // the system bar's hover highlight

// Raised by every step of a live effect and by the turn flow's own animations.
extern uint32_t btl_ui_mark;
// The field HUD's timer, stepped once a frame by the scene's field tick.
extern uint32_t btl_ui_timer;

// The stage strip's own drawing offsets, added to where its pictures stand (the scene's start sets 0 and -60): the
// strip's map row r lies 20 pixels below grid row r - 1, so the ground of a cell shows under the feet of its unit.
extern int32_t map_draw_ofs_x;
extern int32_t map_draw_ofs_y;
// While set, the stage map draws HP gauges, name plates and status icons on all its units.
extern int32_t map_detail_on;

void btl_ui_load();
void btl_ui_release();
void btl_ui_mark_set();
// Before each effect dispatch: a raised flag is lowered and the turn banner hidden, so the banner never shows
// while effects run.
void btl_ui_mark_clear();
// The command bar's input, for the battle code.
void btl_comk_off();
void btl_comk_on();
