// The command bar: its sprites and pictures, the button list of each mode, the hit group "NCO", the look of the
// buttons and the hover highlight.
#include "ui/bars/command_bar.hpp"

#include <cstdio>

#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/clock.hpp"
#include "data/field/field_rewards.hpp"
#include "data/field/unit_hold.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/deploy.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "ui/toolkit/sprite_cut.hpp"

COMK_BAR comk_bar;

namespace {

constexpr int32_t kButtonPriority = 17, kBasePriority = 15, kCounterPriority = 23, kHighlightPriority = 24;
// One pixel above kComkBarY, the line from which the buttons' places count.
constexpr int32_t kBaseY = 585;
constexpr int32_t kTextW = 512, kTextH = 128;

// The button lists: by mode, and in the field-like modes by the battle state.
constexpr int32_t kFieldHome[] = {5, 11, 52, 12, 13, 14, 7, 15};
constexpr int32_t kFieldMission[] = {6, 8, 53, 12, 13, 15};
constexpr int32_t kFieldDefence[] = {54, 11, 52, 12, 13, 14, 15};
constexpr int32_t kSquad[] = {16, 17, 18, 19, 20, 21, 22}; // after 5, or 54 in a defence battle
constexpr int32_t kCastle[] = {31, 32, 34, 36, 37, 38, 35};
constexpr int32_t kMaps[] = {5, 39, 40, 41, 42, 55, 56};
constexpr int32_t kMonsterHouse[] = {5, 43, 44, 45, 46};
constexpr int32_t kCommands[] = {9, 27, 28}; // after 5, or 6 in a battle stage
constexpr int32_t kSortie[] = {24, 16, 17, 18, 19, 20, 21, 25};
constexpr int32_t kGroups[] = {0, 26, 1, 2, 5};
constexpr int32_t kCourageMission[] = {6, 15};
constexpr int32_t kCourage[] = {5, 10, 29, 30, 15};
constexpr int32_t kSetupHandA[] = {5, 50, 47};
constexpr int32_t kSetupHandB[] = {5, 48, 47};
constexpr int32_t kSetupSaiko[] = {5, 49, 47};
constexpr int32_t kSetupHougeki[] = {5, 51, 47};
constexpr int32_t kFinalSetup[] = {5, 16, 17, 18, 19, 20, 21, 22};

// There is no bounds check. The longest list built here has 8 ids, well within the kComIds places.
// Each id must also be below kComIds, because it indexes the layout, the sprites and the images.
template <size_t N> void append(const int32_t (&ids)[N]) {
    for (int32_t id : ids) comk_bar.list[comk_bar.count++] = id;
}
void append_one(int32_t id) {
    comk_bar.list[comk_bar.count++] = id;
}

// Without sys_para a flag reads as false, so the bar falls back to the lists for play outside
// battle.
bool world_flag(uint32_t off) {
    return sys_para && plat::rd_u32(sys_para, off) != 0;
}

// Fills comk_bar.list from the mode and the two battle flags. The order of the ids matters: a
// position in the list becomes the item's row in the hit group. The menu leaves the list empty,
// and a mode not named here gets button 5 alone.
void choose_list() {
    comk_bar.count = 0;
    const bool stage = world_flag(SP::OFF_MISSION_FLAG), defence = world_flag(SP::OFF_DEFENCE_FLAG);
    switch (main_mode_cur) {
    case MAIN_MODE_MENU:
        break;
    case MAIN_MODE_FIELD:
    case 13:
    case 17:
        // Defence is tested first, so its list wins when both flags are set.
        if (defence)
            append(kFieldDefence);
        else if (stage)
            append(kFieldMission);
        else
            append(kFieldHome);
        break;
    case MAIN_MODE_BUTAI:
    case MAIN_MODE_BUTAI2:
        append_one(defence ? 54 : 5);
        append(kSquad);
        break;
    case MAIN_MODE_SIRO:
        append(kCastle);
        break;
    case MAIN_MODE_TIZU:
        append(kMaps);
        break;
    case MAIN_MODE_MAMONO:
        append(kMonsterHouse);
        break;
    case 14:
        // Here a stage and a defence battle count alike: either one swaps 5 for 6.
        append_one(stage || defence ? 6 : 5);
        append(kCommands);
        break;
    case 15:
        append(kSortie);
        break;
    case 16:
        append(kGroups);
        break;
    case 18:
        // The short list needs a stage that is not a defence battle; a defence battle gets the
        // full one.
        if (stage && !defence)
            append(kCourageMission);
        else
            append(kCourage);
        break;
    case 27:
        append(kSetupHandA);
        break;
    case 28:
        append(kSetupHandB);
        break;
    case 29:
        append(kSetupSaiko);
        break;
    case 30:
        append(kSetupHougeki);
        break;
    case MAIN_MODE_BAR_LAYOUT:
        append(kFinalSetup);
        break;
    default:
        append_one(5);
        break;
    }
}

// Goes over all the ids and not just the current list, so pictures of the previous mode are
// released too. Nulling the slots keeps a second call from releasing a picture twice.
void release_images() {
    for (TEX_DATA*& t : comk_bar.images) {
        tex_release(t);
        t = nullptr;
    }
}

void show(SPR_DATA* s, uint8_t on) {
    if (s) s->visible = on;
}

void colour(SPR_DATA* s, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!s) return;
    s->r = r, s->g = g, s->b = b, s->a = a;
}

// The current tab of the screen that owns a tab button, or -1.
int32_t tab_of_owner(int32_t id) {
    if (id >= 31 && id <= 38) return siro_tab;
    if ((id >= 39 && id <= 42) || id == 55 || id == 56) return tizu_tab;
    if (id >= 43 && id <= 46) return mamono_tab;
    return -1;
}

// Decides the look alone. comk_build gives the hit item nothing but main_com_enabled, so the extra
// tests for 7, 11 and 12 dim a button without changing its item.
bool greyed(int32_t id) {
    if (id == 7 && !courage_bonus_due()) return true;
    if (id == 11 && !deploy_has_lifted()) return true;
    if (id == 12 && !chr_hold_active()) return true;
    return main_com_enabled(id) == 0;
}

// Hides the highlight first, so it stays hidden when there is no hit group item under the pointer.
// Otherwise it takes place and size from that item, whose value1 is the COM_ID stored by
// comk_build.
void place_highlight() {
    SPR_DATA* hl = comk_bar.highlight;
    if (!hl) return;
    hl->visible = 0;
    HIT_DATA* it = hit_current_item(comk_bar.hit);
    if (!it) return;
    const int32_t id = it->value1;
    hl->tex = nullptr;
    hl->x = it->x, hl->y = it->y;
    hl->w = it->w, hl->h = it->h;
    hl->priority = kHighlightPriority;
    // The first match wins: grey for these ids while their condition fails, green for 16 to 22,
    // yellow for the rest.
    if ((id == 7 && !courage_bonus_due()) || (id == 12 && !chr_hold_active()) || (id == 43 && !item_owned_2227()))
        colour(hl, 128, 128, 128, 128);
    else if (id >= 16 && id <= 22)
        colour(hl, 0, 255, 0, 128);
    else
        colour(hl, 255, 255, 0, 128);
    hl->visible = 1;
}

} // namespace

// Makes one sprite per COM_ID, indexed by id and not by position on the bar. The old pointers are
// overwritten without a release, so comk_destroy has to come before a second call.
void comk_create() {
    for (SPR_DATA*& s : comk_bar.buttons) {
        s = spr_create();
        if (s) s->priority = kButtonPriority;
    }
    comk_bar.highlight = spr_create();
    comk_bar.base = spr_create();
    comk_bar.spare = spr_create();
    comk_bar.counter = spr_create();
    // This sprite serves as a hook: drawing it calls comk_draw, which draws the counters and the
    // gauge.
    if (SPR_DATA* c = comk_bar.counter) {
        c->priority = kCounterPriority;
        c->visible = 1;
        c->draw_proc = comk_draw;
    }
    comk_bar.text_win = win_create(kTextW, kTextH, "COMK");
    if (comk_bar.text_win) comk_bar.text_win->draw_proc = comk_draw_text;
    for (TEX_DATA*& t : comk_bar.images) t = nullptr;
    comk_bar.hit = nullptr;
    comk_bar.built = 0;
    comk_bar.count = 0;
    comk_bar.created = 1;
}

void comk_destroy() {
    if (comk_bar.hit) hit_release(comk_bar.hit);
    comk_bar.hit = nullptr;
    for (SPR_DATA*& s : comk_bar.buttons) {
        spr_release(s);
        s = nullptr;
    }
    release_images();
    for (SPR_DATA** s : {&comk_bar.highlight, &comk_bar.base, &comk_bar.spare, &comk_bar.counter}) {
        spr_release(*s);
        *s = nullptr;
    }
    // The window is not released on the spot. Its draw hook is taken away, so comk_draw_text is no
    // longer called through it, and release_delay is set before the pointer is dropped.
    if (WIN_DATA* w = comk_bar.text_win) {
        w->draw_proc = nullptr;
        w->redraw = 0;
        w->release_delay = 2;
    }
    comk_bar.text_win = nullptr;
    comk_bar.count = 0;
    comk_bar.created = comk_bar.built = 0;
}

// Drops the hit group and stops comk_update through built, but leaves the button sprites as they
// are. It also shows the highlight, counter and base again, which undoes comk_hide.
void comk_clear_buttons() {
    comk_bar.built = 0;
    if (comk_bar.hit) hit_release(comk_bar.hit);
    comk_bar.hit = nullptr;
    show(comk_bar.highlight, 1);
    show(comk_bar.counter, 1);
    show(comk_bar.base, 1);
}

void comk_hide() {
    // Has to come first, because it turns on the three sprites that are hidden below.
    comk_clear_buttons();
    for (SPR_DATA* s : comk_bar.buttons) show(s, 0);
    show(comk_bar.highlight, 0);
    show(comk_bar.counter, 0);
    show(comk_bar.base, 0);
}

// Builds the bar if it has no hit group yet. The second test is needed because comk_build can
// return without one.
void comk_input_on() {
    if (!comk_bar.hit) comk_build();
    if (comk_bar.hit) comk_bar.hit->enabled = 1;
}

void comk_input_off() {
    if (comk_bar.hit) comk_bar.hit->enabled = 0;
}

void comk_build() {
    comk_clear_buttons();
    clock_latest_update();
    // Set before the hit group is made, so comk_update still draws the buttons when no group can
    // be created.
    comk_bar.built = 1;

    if (SPR_DATA* b = comk_bar.base) {
        spr_setup(b, btl_tex_bg_sita_win, 0, kBaseY, 0, 0, 0, 0, kBasePriority);
        spr_fit_texture(b);
        b->visible = 1;
    }
    choose_list();
    if (main_mode_cur == MAIN_MODE_MENU) show(comk_bar.base, 0);

    // The old pictures go before the new ones are loaded; afterwards only ids on the current list
    // hold one.
    release_images();
    for (int32_t i = 0; i < comk_bar.count; i++) {
        const int32_t id = comk_bar.list[i];
        if (comk_layout[id].image) comk_bar.images[id] = tex_load(comk_layout[id].image);
    }

    if (!hit_mas_table) return;
    HIT_MAS* g = hit_create(comk_bar.count, nullptr);
    comk_bar.hit = g;
    if (!g) return;
    hit_set_grid(g, comk_bar.count, 1, comk_bar.count, 0, 1, "NCO");
    for (int32_t p = 0; p < comk_bar.count; p++) {
        const int32_t id = comk_bar.list[p];
        // Skipped ids leave gaps in the rows, since row keeps the position p, while grid_count
        // counts just the items added.
        if (comk_display_only(id)) continue;
        const COMK_LAYOUT& l = comk_layout[id];
        char name[kHitNameSize];
        // The button at position 3 is named "NCO_0_3".
        std::snprintf(name, sizeof(name), "%s_%d_%d", "NCO", 0, p);
        HIT_DATA* it =
            hit_add_item(g, main_com_enabled(id), nullptr, p, l.x, l.y + kComkBarY, l.w, l.h, name, id, 0, 0, 0);
        if (!it) continue;
        it->column = 0;
        it->row = p;
        g->grid_count++;
    }
    // Linking comes after the loop, when all the items have their row and column.
    hit_link_grid(g);
    hit_hide_sprites(g);
    g->enabled = 1;
}

void comk_update() {
    if (!comk_bar.created || !comk_bar.built) return;
    if (comk_bar.text_win) comk_bar.text_win->redraw = 1;
    // Hiding all the sprites first clears buttons left from an earlier list; those on the current
    // list are shown again below.
    for (SPR_DATA* s : comk_bar.buttons) show(s, 0);
    for (int32_t i = 0; i < comk_bar.count; i++) {
        const int32_t id = comk_bar.list[i];
        SPR_DATA* s = comk_bar.buttons[id];
        if (!s) continue;
        const COMK_LAYOUT& l = comk_layout[id];
        // A button with its own image is cut from that image's top left corner, the others from
        // their place on the shared sheet.
        const bool own = l.image != nullptr;
        spr_set_texture(s, own ? comk_bar.images[id] : btl_tex_bg_com);
        sprite_cut(s, own ? 0 : l.sheet_x, own ? 0 : l.sheet_y, l.w, l.h);
        s->x = l.x, s->y = l.y + kComkBarY;
        s->priority = kButtonPriority;
        // Back to white on each update, so a button loses its grey as soon as greyed() no longer
        // holds.
        colour(s, 255, 255, 255, 255);
        if (greyed(id)) colour(s, 128, 128, 128, s->a);
        const int32_t tab = tab_of_owner(id);
        // The button of the open tab takes its picture from 128 pixels further down its texture.
        // This must follow sprite_cut, whose source position it replaces.
        if (tab >= 0 && main_tab_to_com(tab) == id) {
            s->src_x = 0, s->src_y = 128;
            s->a = 255;
        }
        s->visible = 1;
    }
    place_highlight();
}
