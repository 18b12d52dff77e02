// The bar buttons' meaning: the tab each command-bar button stands for, when a button is enabled, and the
// system-bar rule every screen of the scene applies before its own input.
#include "castle/castle_services.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

namespace {

// COM_ID and MAIN_TAB of each tab button.
struct TabButton {
    int32_t com, tab;
};
// The distance between the two ids changes by group (15 for 31 to 42, 11 for 55 and 56, 16 for 43
// to 46), which is why the pairs are listed. No id repeats on either side, so the two lookups undo
// each other.
constexpr TabButton kTabs[] = {
    {31, 46}, {32, 47}, {33, 48}, {34, 49}, {35, 50}, {36, 51}, {37, 52}, {38, 53}, // castle
    {39, 54}, {40, 55}, {41, 56}, {42, 57}, {55, 66}, {56, 67},                     // treasure maps
    {43, 59}, {44, 60}, {45, 61}, {46, 62},                                         // monster house
};

} // namespace

int32_t main_com_to_tab(int32_t com_id) {
    for (const TabButton& t : kTabs)
        if (t.com == com_id) return t.tab;
    return -1;
}

int32_t main_tab_to_com(int32_t tab) {
    for (const TabButton& t : kTabs)
        if (t.tab == tab) return t.com;
    return -1;
}

// The id is the mode the button requests; modes without a rule are enabled.
int32_t main_sysbar_enabled(int32_t id) {
    switch (id) {
    case MAIN_MODE_QUEST:
        return unlock_quest_board() ? 1 : 0;
    case MAIN_MODE_RENKIN:
        return siro_has_alchemy() ? 1 : 0;
    case MAIN_MODE_SIRO:
        return unlock_castle() ? 1 : 0;
    case MAIN_MODE_TIZU:
        return unlock_treasure_maps() ? 1 : 0;
    default:
        return 1;
    }
}

int32_t main_com_enabled(int32_t id) {
    switch (id) {
    case 32:
        return siro_chr_cat_count() > 0 ? 1 : 0;
    case 33:
    case 37:
    case 38:
        return siro_shop_usable() ? 1 : 0;
    case 34:
        return siro_has_tavern() ? 1 : 0;
    case 35:
        // Needs both the unlock and at least one use left.
        return unlock_special_drop() && drop_item_uses_left() > 0 ? 1 : 0;
    case 36:
        // Stays disabled on the hard difficulties even when the shop is usable.
        return !diff_is_hard_any() && siro_shop_usable() ? 1 : 0;
    case 39:
    case 55:
    case 56:
        return unlock_treasure_maps() ? 1 : 0;
    case 40:
    case 41:
    case 42:
        return unlock_evt399() ? 1 : 0;
    case 43:
        return unlock_breeding() ? 1 : 0;
    default:
        return 1;
    }
}

// Reads the mode from the hovered button's value1 and its enabled flag from value2. Without a
// hovered button or a fresh confirm the frame is left to the screen.
bool main_sysbar_click() {
    HIT_DATA* it = sysbar_win ? hit_current_item(sysbar_win->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return false;
    se_play(SEID_SYS_OK);
    // A disabled button still sounds and uses up the press, so the click does not reach the screen
    // beneath.
    if (it->value2 == 0) return true; // shown disabled
    const int32_t v = it->value1;
    switch (v) {
    case MAIN_MODE_MENU:
        if (main_mode_cur != MAIN_MODE_MENU) main_mode_request(v);
        break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        // Requested even when this mode is already current.
        main_mode_request(v);
        break;
    case MAIN_MODE_QUEST:
    case MAIN_MODE_BUTAI:
    case MAIN_MODE_BUTAI2:
        // These buttons toggle: pressing the quest button on the quest screen returns to the
        // field.
        main_mode_request(v == main_mode_cur ? MAIN_MODE_FIELD : v);
        break;
    default:
        break;
    }
    // Also reached for values without a case, which use the press without requesting a mode.
    return true;
}
