// The EXP rule screen: its background and the list of the eight rules (only the first on a hard difficulty), the
// current rule in yellow.
#include "mainscene/exp_rule.hpp"

#include "battle/scene/btl_scene_services.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/camp_menu.hpp"
#include "mainscene/etc_list.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/common/memory.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"

// Lets the player pick one of the texts below as the rule stored in the system parameters.
// Entering settles the rule for the difficulty, then builds the background, which in turn builds
// the list. Each update handles the system bar first, then cancel, then confirm; a new choice is
// stored and the list rebuilt to move the highlight. The index in this table is the stored value,
// so the order of the texts must not change.
const char* const exp_rule_text_tbl[kExpRules] = {
    "経験値は貯蓄ＥＸＰに１００％保存する",
    "経験値は倒したキャラが総取りする",
    "経験値は出撃キャラで頭割りする",
    "経験値は所属しているキャラで頭割りする",
    "経験値は全キャラで頭割りする",
    "経験値は貯蓄ＥＸＰに５０％保存して、残り５０％を倒したキャラが総取りする",
    "経験値は貯蓄ＥＸＰに５０％保存して、残り５０％を出撃キャラで頭割りする",
    "経験値は貯蓄ＥＸＰに５０％保存して、残り５０％を所属しているキャラで頭割りする",
};

EXPSEL_SCREEN expsel;

namespace {

constexpr int32_t kCellChars = 42, kTextBytes = 5760, kTextOffset = 4;
constexpr int32_t kX = 212, kY = 160;
constexpr int32_t kCellW = 840, kRowH = 20, kTextX = 20, kTextW = 820;
constexpr int32_t kBgW = 1280, kBgH = 687, kBgPriority = 11;

// Does nothing while no system parameters are bound; exp_rule_get then answers 0.
void set_rule(int32_t rule) {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_EXP_RULE, static_cast<uint32_t>(rule));
}

} // namespace

int32_t exp_rule_get() {
    return sys_para ? plat::rd_i32(sys_para, SP::OFF_EXP_RULE) : 0;
}

void expsel_enter() {
    // Has to come before the build, so that the single row offered on a hard difficulty is also
    // the current rule.
    if (diff_is_hard_any()) set_rule(0);
    expsel_bg_build();
}

void expsel_bg_build() {
    // Sprite and texture are made only when absent, so a repeated call reuses them and rebuilds
    // just the list.
    if (!expsel.bg) expsel.bg = spr_create();
    if (!expsel.bg_tex) expsel.bg_tex = tex_load("CID_EXPSEL_BG");
    if (SPR_DATA* s = expsel.bg) {
        spr_set_texture(s, expsel.bg_tex);
        sprite_show_part(s, 0, 0, 0, 0, kBgW, kBgH, kBgPriority);
        s->r = s->g = s->b = s->a = 255;
    }
    expsel_list_build();
}

void expsel_list_build() {
    const int32_t rows = diff_is_hard_any() ? 1 : kExpRules;
    if (WAKU_WINDOW* w = etc_column_begin(expsel.list, rows, kCellChars, kTextBytes, kX, kY, kTextOffset)) {
        const int32_t current = exp_rule_get();
        for (int32_t i = 0; i < rows; i++) {
            const int32_t rule = i;
            if (rule == current)
                waku_text_color(255, 255, 0, 255);
            else
                waku_text_color(255, 255, 255, 255);
            const int32_t y = w->margin_t + kRowH * i;
            // The rule is the cell's first value, which expsel_update reads back as value1. Row 3
            // lies 60 pixels below the top margin.
            waku_add_cell(w, i, rule, i, kCellW, kRowH, w->margin_l, y);
            waku_text_fit_on(kTextW);
            waku_print(w, w->margin_l + kTextX, y, exp_rule_text_tbl[rule]);
            waku_text_fit_off();
            waku_text_color_reset();
        }
        waku_items_end(w);
        waku_show(w);
    }
    // Registered once for the scene: one at every visit or rebuild would fill its exit list over a long play.
    entryfree_add_once(etc_menu_close);
}

void expsel_update() {
    if (main_sysbar_click()) return;
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        main_mode_request_field();
        return;
    }
    if (!(key_trg & KEY_CONFIRM)) return;
    HIT_DATA* it = expsel.list ? hit_current_item(expsel.list->hit) : nullptr;
    // Confirming the current rule, or no row at all, makes no sound and no rebuild.
    if (!it || it->value1 == exp_rule_get()) return;
    se_play(SEID_SYS_OK);
    // Stored before the rebuild, because the list colours its rows from the stored rule and the
    // rebuild destroys the window the item came from.
    set_rule(it->value1);
    expsel_list_build();
}

void expsel_leave() {
    btl_ui_hide_indicator = 0;
    etc_window_free(expsel.list);
    spr_release(expsel.bg);
    // The nulled handles make the next visit create the sprite and load the texture again.
    expsel.bg = nullptr;
    tex_release(expsel.bg_tex);
    expsel.bg_tex = nullptr;
}
