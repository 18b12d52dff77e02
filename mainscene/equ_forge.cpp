// Strengthening on the equipment page: the selection of a base and up to eight materials, the mode that shows it
// with its forge preview, the confirmation and the commit that feeds the materials to the base.
#include <algorithm>

#include "data/bag.hpp"
#include "data/item.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "mainscene/equ_forge.hpp"
#include "mainscene/equ_soubi.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/numbers.hpp"
#include "ui/toolkit/yesno.hpp"

// Keeps the strengthening selection and feeds the chosen materials to the base. forge_sel_handle
// holds the base and equ_forge_mats the materials; placing, adding and removing edit them so that
// an item sits in at most one place. equ_forge_enter expects the base to be set already and builds
// the page around it. The confirmation moves one step a frame on equ_soubi_dialog, and a yes leads
// to equ_forge_commit, which then enters the mode again.
uint32_t equ_forge_mats[kForgeMaterials] = {};
int32_t equ_soubi_dialog = 0;
TEX_DATA* equ_forge_digits = nullptr;

namespace {

enum ForgeConfirm : int32_t { kAsk = 10, kAnswer = 11, kBack = 13, kCommit = 15 };

constexpr int32_t kBaseRow = 23, kFirstMatRow = 24;
constexpr int32_t kPictureX = 916, kPictureY = 2, kPicturePriority = 34;

SPR_DATA* picture = nullptr;
TEX_DATA* picture_tex = nullptr;

void free_pictures() {
    spr_release(picture);
    picture = nullptr;
    tex_release(picture_tex);
    picture_tex = nullptr;
    tex_release(equ_forge_digits);
    equ_forge_digits = nullptr;
}

void show_pictures() {
    // The mode is entered again after a commit without a reset between, so the earlier sprite and
    // textures are released first.
    free_pictures();
    picture_tex = tex_load("CID_EQU_KYOUKA_WIN");
    picture = spr_create();
    if (picture) {
        spr_set_texture(picture, picture_tex);
        spr_fit_texture(picture);
        picture->x = kPictureX, picture->y = kPictureY;
        picture->priority = kPicturePriority;
        picture->visible = 1;
    }
    equ_forge_digits = tex_load("CID_EQU_KYOUKA_KAZ");
}

// The place a row edits: the base or a material slot.
uint32_t* place_of(int32_t row) {
    if (row == kBaseRow) return &forge_sel_handle;
    // Row 26 gives material slot 2; a row outside 23 to 31 gives null.
    const int32_t m = row - kFirstMatRow;
    return m >= 0 && m < kForgeMaterials ? &equ_forge_mats[m] : nullptr;
}

bool chosen(uint32_t item) {
    return item == forge_sel_handle ||
           std::find(equ_forge_mats, equ_forge_mats + kForgeMaterials, item) != equ_forge_mats + kForgeMaterials;
}

void build_preview() {
    // Started afresh at each call, so no material is counted twice.
    forge_preview_init();
    for (uint32_t m : equ_forge_mats)
        if (m) forge_preview_add(m);
}

void end_dialog() {
    equ_soubi_dialog = 0;
    equ_win.drag = kEquDragNone;
}

} // namespace

void equ_forge_enter() {
    // The page is taken down before the mode changes and set up again after it.
    equ_soubi_leave();
    equ_win.forge_mode = 1;
    std::fill(equ_forge_mats, equ_forge_mats + kForgeMaterials, 0u);
    show_pictures();
    equ_soubi_enter();
}

void equ_forge_reset() {
    // Done even outside the mode, so leaving the page can't keep the pictures.
    free_pictures();
    if (!equ_win.forge_mode) return;
    equ_win.forge_mode = 0;
    forge_sel_handle = 0;
    std::fill(equ_forge_mats, equ_forge_mats + kForgeMaterials, 0u);
    // Click mode lent the selection to the base row; the row chosen before returns here, and -1
    // marks that none is stored.
    if (cfg_click_equip() && equ_soubi.selected_saved >= 0) {
        equ_soubi.selected = equ_soubi.selected_saved;
        equ_soubi.selected_saved = -1;
    }
}

void equ_forge_place(int32_t row, uint32_t item) {
    uint32_t* to = place_of(row);
    if (!to || *to == item) return;
    // Where the item sat before, if it was chosen already: the row's old occupant goes there.
    uint32_t* from = nullptr;
    if (forge_sel_handle == item) from = &forge_sel_handle, forge_sel_handle = 0;
    for (uint32_t& m : equ_forge_mats)
        if (m == item) from = &m, m = 0;
    // Read after the item was lifted from its old place. With A as base and B in slot 0, dropping
    // B on the base empties slot 0, makes B the base and puts A into slot 0. A newly chosen item
    // just replaces the old one.
    const uint32_t previous = *to;
    *to = item;
    if (from) *from = previous;
}

void equ_forge_remove(uint32_t item) {
    if (forge_sel_handle == item) forge_sel_handle = 0;
    for (uint32_t& m : equ_forge_mats)
        if (m == item) m = 0;
}

bool equ_forge_add(uint32_t item) {
    if (!item || chosen(item)) return false;
    // The first item becomes the base, later ones take the first empty slot. Zero, an item already
    // chosen and a full selection are refused.
    if (!forge_sel_handle) {
        forge_sel_handle = item;
        return true;
    }
    for (uint32_t& m : equ_forge_mats)
        if (!m) {
            m = item;
            return true;
        }
    return false;
}

bool equ_forge_ready() {
    if (!forge_sel_handle) return false;
    if (std::all_of(equ_forge_mats, equ_forge_mats + kForgeMaterials, [](uint32_t m) { return m == 0; })) return false;
    // The shared preview is left built for the current selection. Points equal to the cap still
    // pass.
    build_preview();
    const ITEM_PARAM* p = forge_preview();
    return p && p->v[IP::FORGE_POINTS] <= p->v[IP::FORGE_CAP];
}

void equ_forge_commit() {
    // forge_commit takes no arguments, so the preview is brought up to date first. It must run
    // before the materials are discarded below.
    build_preview();
    forge_commit();
    for (uint32_t& m : equ_forge_mats) {
        if (!m) continue;
        bag_discard(m);
        m = 0;
        // The counter goes up once for each material used, so three materials add 3.
        if (sys_para)
            plat::wr_i64(sys_para, SP::OFF_STAT_FORGES, add_cap64(plat::rd_i64(sys_para, SP::OFF_STAT_FORGES), 1));
    }
    bag_mark_dirty();
    bag_compact();
    // The same base again, with empty material slots; the list is built anew with it.
    equ_forge_enter();
}

void equ_forge_confirm_step() {
    switch (equ_soubi_dialog) {
    case kAsk:
        yesno_open("本当によろしいですか？　素材に使ったアイテムは失われます。");
        equ_soubi_dialog = kAnswer;
        break;
    case kAnswer:
        if (const int32_t answer = equ_yesno_answer(true); answer >= 0)
            equ_soubi_dialog = answer == 0 ? kCommit : kBack;
        break;
    case kBack:
        end_dialog();
        break;
    case kCommit:
        // The dialog is closed first, so that the page is built again in the idle state.
        end_dialog();
        equ_forge_commit();
        break;
    default:
        end_dialog();
        break;
    }
}
