/*
 * Runs a screen of four tabs that share one background slot, one panel texture and one panel
 * sprite. Entering loads the shared pieces and starts the current tab; each frame then passes
 * through the tutorial, the notices and the bars before it reaches the tab, and any of them can
 * end the frame early. mamono_tab selects the start, update and end routines, so a tab must be
 * ended before that value changes.
 */
#include "castle/screens/mamono.hpp"

#include <cstdio>
#include <cstring>

#include "castle/haigo_house.hpp"
#include "castle/skl_denju.hpp"
#include "data/chr_gfx.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_list.hpp"
#include "data/main_scene_calls.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/font_text.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/yesno.hpp"

int32_t mamono_tab = kMamonoTabBreed;
MAMONO_SCREEN mamono_screen;

namespace {

MAMONO_SCREEN& M = mamono_screen;
constexpr int32_t kPanelsPriority = 30;
constexpr int32_t kPanelW = 158, kPanelH = 300, kPortrait = 80, kGlyph = 14;

// Called through the panel sprite's draw_proc. It reads the tab at draw time, so the one sprite
// serves both tabs with panels and draws nothing on the other two.
void panels_draw(SPR_DATA*) {
    if (mamono_tab == kMamonoTabBreed) mamono_haigo_panels();
    if (mamono_tab == kMamonoTabInherit) mamono_denju_panels();
}

const char* bg_label(int32_t tab) {
    switch (tab) {
    case kMamonoTabBreed:
        return "CID_MAMONO_BG_1";
    case kMamonoTabInherit:
        return "CID_MAMONO_BG_2";
    case kMamonoTabRename:
        return "CID_MAMONO_BG_3";
    case kMamonoTabFarewell:
        return "CID_MAMONO_BG_4";
    default:
        return "CID_MON_BG";
    }
}

void tab_start() {
    // Overwrites the background pointers without releasing them, so tab_end has to have run for
    // the tab before.
    M.bg_tex = tex_load(bg_label(mamono_tab));
    M.bg = sprite_new_cut(M.bg_tex, 0, 0, 1280, 687, kMamonoBgPriority);
    if (M.bg) M.bg->visible = 1;
    switch (mamono_tab) {
    case kMamonoTabBreed:
        mamono_haigo_start();
        break;
    case kMamonoTabInherit:
        mamono_denju_start();
        break;
    case kMamonoTabRename:
        mamono_rename_start();
        break;
    case kMamonoTabFarewell:
        mamono_owakare_start();
        break;
    default:
        break;
    }
}

void tab_end() {
    switch (mamono_tab) {
    case kMamonoTabBreed:
        mamono_haigo_end();
        break;
    case kMamonoTabInherit:
        mamono_denju_end();
        break;
    case kMamonoTabRename:
        mamono_rename_end();
        break;
    case kMamonoTabFarewell:
        mamono_owakare_end();
        break;
    default:
        break;
    }
    spr_release(M.bg);
    M.bg = nullptr;
    tex_release(M.bg_tex);
    M.bg_tex = nullptr;
}

// The current tab waits on its character list, nothing picked.
bool tab_idle() {
    switch (mamono_tab) {
    case kMamonoTabBreed:
        return haigo_house.state == kHaigoPickFirst && haigo_house.picks == 0;
    case kMamonoTabInherit:
        return skl_denju.state == kDenjuPickReceiver;
    case kMamonoTabRename:
        return chr_rename.state == kPickIdle;
    case kMamonoTabFarewell:
        return owakare.state == kPickIdle;
    default:
        return true;
    }
}

// The command bar's tabs 43-46; true when a press took the frame.
bool tab_press() {
    const HIT_DATA* it = comk_bar.hit ? hit_current_item(comk_bar.hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    const int32_t tab = main_com_to_tab(it->value1);
    // Other commands of the bar are left alone here and the frame carries on to the tab.
    if (tab < kMamonoTabBreed || tab > kMamonoTabFarewell) return false;
    se_play(static_cast<SE_ID>(0));
    // A button shown disabled (breeding before it is unlocked) only clicks.
    if (tab != mamono_tab && main_com_enabled(it->value1)) {
        // tab_end picks its routine by mamono_tab, so it must run while that still names the old
        // tab.
        tab_end();
        mamono_tab = tab;
        tab_start();
    }
    // The press is used up even when the tab stays the same, so the same confirm does not also act
    // on the tab's list.
    return true;
}

} // namespace

void mamono_list_refresh() {
    chr_list_build();
    // A closed window shows no rows: they are bound again when it opens.
    if (go_win.open) go_win_rows_refresh();
}

void mamono_panel_draw(const uint8_t* u, int32_t x, int32_t y, const char* const* lines, int32_t count,
                       uint32_t marked) {
    if (!u) return;
    if (M.chr_bg_tex) sprite_draw_part(M.chr_bg_tex, 0, 0, kPanelW, kPanelH, x, y);
    // Without a loaded picture only the portrait is left out. It is centred: (158 - 80) / 2 = 39
    // pixels from the panel's left edge.
    if (const CHR_GFX* g = chr_gfx_get(plat::rd_i32(u, CHR::OFF_KIND)); g && g->main)
        sprite_draw_scaled(g->main, x + (kPanelW - kPortrait) / 2, y + 6, kPortrait, kPortrait);
    // One byte longer than the field, so a name that fills it still ends in a zero.
    char name[CHR::NAME_LEN + 1] = {};
    std::memcpy(name, u + CHR::OFF_NAME, CHR::NAME_LEN);
    // The bitmap font draws double-byte characters: numbers go in full-width digits.
    char text[4][96] = {};
    std::snprintf(text[0], sizeof text[0], "%s", name);
    const struct {
        const char* label;
        uint32_t off;
    } values[3] = {{"Ｌｖ　", CHR::OFF_LEVEL}, {"ＨＰ　", CHR::OFF_FINAL}, {"ＭＰ　", CHR::OFF_FINAL + 8}};
    for (int32_t i = 0; i < 3; i++) {
        std::strcat(text[i + 1], values[i].label);
        sjis_cat_num64(text[i + 1], plat::rd_i64(u, values[i].off), 1);
    }
    // Text starts at y + 92 in steps of 18, which puts the caller's first line at y + 164. Seven
    // such lines end at y + 286, inside the panel's 300; an eighth would run over, and nothing
    // here cuts it.
    int32_t ty = y + kPortrait + 12;
    for (const char* t : text) {
        font_draw_text_fit(font_set_14, x + 6, ty, 255, 255, 255, kGlyph, kGlyph, 100, 100, kPanelW - 12, t);
        ty += kGlyph + 4;
    }
    for (int32_t i = 0; i < count; i++) {
        const bool mark = (marked >> i) & 1u;
        font_draw_text_fit(font_set_14, x + 6, ty, mark ? kMarkedLine[0] : 255, mark ? kMarkedLine[1] : 255,
                           mark ? kMarkedLine[2] : 160, kGlyph, kGlyph, 100, 100, kPanelW - 12, lines[i]);
        ty += kGlyph + 4;
    }
}

void mamono_enter() {
    // Must come before tab_start, or the locked breeding tab would open because it was the last
    // one shown or the default.
    if (!unlock_breeding() && mamono_tab == kMamonoTabBreed) mamono_tab = kMamonoTabInherit;
    M.open = 1;
    M.chr_bg_tex = tex_load("CID_HAIGO_CHR_BG");
    M.panels = spr_create();
    if (M.panels) {
        M.panels->priority = kPanelsPriority;
        M.panels->draw_proc = panels_draw;
        M.panels->visible = 1;
    }
    tab_start();
}

void mamono_leave() {
    // The flag makes a second leave, or one without an enter, do nothing.
    if (!M.open) return;
    tab_end();
    yesno_close();
    go_win_close();
    wdrop_close();
    spr_release(M.panels);
    M.panels = nullptr;
    tex_release(M.chr_bg_tex);
    M.chr_bg_tex = nullptr;
    M.open = 0;
}

void mamono_update() {
    if (!M.open) return;
    if (tutorial_update() != 0 || main_input_lock) return;
    // Notices wait for the tab's list: one would take the shared pop-up from a message the tab is showing.
    if (tab_idle() && tutorial_check() != 0) {
        main_input_lock = 0;
        return;
    }
    // While a question holds the other windows, the bars wait with them.
    if (!hit_suspended) {
        if (main_sysbar_click()) return;
        // After a switch the frame ends here, so the new tab gets its first update on the next
        // one.
        if (tab_press()) return;
    }
    switch (mamono_tab) {
    case kMamonoTabBreed:
        mamono_haigo_update();
        break;
    case kMamonoTabInherit:
        mamono_denju_update();
        break;
    case kMamonoTabRename:
        mamono_rename_update();
        break;
    case kMamonoTabFarewell:
        mamono_owakare_update();
        break;
    default:
        break;
    }
    // Tested after the tab's update, which may have opened or closed the list window in this same
    // frame.
    if (go_win.open) go_win_update();
}
