// The battle set-up screen: its pictures and windows, opening and closing, the group and button rows, the launch
// states, and the frame the host runs.
#include "quest/screens/btl_setup.hpp"

#include <cstdio>

#include "data/field/unit_list.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/fade.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/formation.hpp"
#include "quest/haken_party.hpp"
#include "quest/screens/btl_setup_parts.hpp"
#include "quest/screens/haken_banner.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/slots/list_slots.hpp"
#include "ui/toolkit/drop_boards.hpp"
#include "ui/toolkit/held_icon.hpp"
#include "ui/toolkit/sprite_cut.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// The state the host reads to follow the screen, as opposed to the launch state, which counts the
// steps of a start.
int32_t btl_setup_outer = kSetupEnter;
// 0 while the player edits the party; any other value is a step of the launch flow in its hundreds
// range.
int32_t btl_setup_launch = 0;
BTL_SETUP_SCREEN btl_setup_screen;

namespace {

BTL_SETUP_SCREEN& S = btl_setup_screen;

constexpr int32_t kBgPriority = 14, kGroupPriority = 34, kGroupHoverPriority = 36, kButtonPriority = 44,
                  kButtonHoverPriority = 46;
constexpr uint32_t kGroupHoverColour = 0x800000FF, kButtonHoverColour = 0x8000FFFF;
// Each group button is 16 wide on screen but 24 apart in the picture, and the picture's row at 64
// shows the current group. Group 3 stands at x 220 and is cut from x 72.
constexpr int32_t kGroupX = 172, kGroupY = 25, kGroupW = 16, kGroupH = 44, kGroupSrcStep = 24, kGroupSrcCurrent = 64;
constexpr uint8_t kGreyGroups = 128, kGreyButton = 192;
constexpr int32_t kRowGroups = 1, kRowButtons = 2;
// First steps of the launches. The update picks the flow by range, so the steps of one flow must
// stay below the base of the next.
constexpr int32_t kLaunchBattle = 100, kLaunchQuest = 200, kLaunchHaken = 300, kLaunchTansaku = 400;
constexpr const char* kQuestion = "本当によろしいですか？";

struct ButtonSpec {
    int32_t id;
    const char* label;
    int32_t x, y, w, h;
};
// The four OK buttons share the same column and would overlap; buttons_build shows only the one
// that fits the purpose.
constexpr ButtonSpec kButtons[] = {
    {kSetupBtnHazusu, "CID_BTL_SETUP_BTN_HAZUSU", 156, 488, 152, 48},
    {kSetupBtnOkQuest, "CID_BTL_SETUP_BTN_OK_QUEST", 0, 53, 148, 430},
    {kSetupBtnOkKorya, "CID_BTL_SETUP_BTN_OK_KORYA", 0, 53, 148, 430},
    {kSetupBtnOkHaken, "CID_BTL_SETUP_BTN_OK_HAKEN", 0, 112, 148, 370},
    {kSetupBtnOkTansaku, "CID_BTL_SETUP_BTN_OK_TANSAKU", 0, 112, 148, 370},
    {kSetupBtnNot, "CID_BTL_SETUP_BTN_NOT", 0, 488, 148, 94},
};

// The purpose's launch button, its name picture and its information title.
int32_t launch_button() {
    switch (btl_setup_purpose) {
    case kSortieTizu:
        return kSetupBtnOkKorya;
    case kSortieHaken:
        return kSetupBtnOkHaken;
    case kSortieTansaku:
        return kSetupBtnOkTansaku;
    default:
        return kSetupBtnOkQuest;
    }
}
const char* purpose_suffix() {
    switch (btl_setup_purpose) {
    case kSortieTizu:
        return "KORYA";
    case kSortieHaken:
        return "HAKEN";
    case kSortieTansaku:
        return "TANSAKU";
    default:
        return "QUEST";
    }
}

// Takes the pointer by reference and nulls it, so a second release does nothing.
void release_window(WAKU_WINDOW*& w) {
    if (!w) return;
    waku_hide(w);
    waku_destroy(w);
    w = nullptr;
}

void release_sprite(SPR_DATA*& s) {
    spr_release(s);
    s = nullptr;
}

SPR_DATA* plain_sprite(int32_t priority, void (*draw)(SPR_DATA*)) {
    return spr_create_drawn(priority, draw, false);
}

const char* purpose_name_label() {
    switch (btl_setup_purpose) {
    case kSortieTizu:
        return "CID_HAITI_NAME_KORYA";
    case kSortieHaken:
        return "CID_HAITI_NAME_HAKEN";
    case kSortieTansaku:
        return "CID_HAITI_NAME_TANSAKU";
    default:
        return "CID_HAITI_NAME_DERU";
    }
}

void images_load() {
    char info[40];
    std::snprintf(info, sizeof(info), "CID_BTL_INFO_NAME_%s", purpose_suffix());
    // Entries left null belong to the button row, which loads its own pictures in buttons_build.
    // The info label points into the local buffer, so the loading has to finish in this function.
    const char* labels[kSetupImgCount] = {};
    labels[kSetupImgBg] = "CID_BTL_SETUP_BG";
    labels[kSetupImgMasuOff] = "CID_HAITI_MASU_OFF";
    labels[kSetupImgMasuOn] = "CID_HAITI_MASU_ON";
    labels[kSetupImgMapView] = "CID_MAP_BTL_VIEW";
    labels[kSetupImgName] = purpose_name_label();
    labels[kSetupImgAreaBtn] = "CID_BTL_SETUP_AREA_BTN";
    labels[kSetupImgInfoName] = info;
    labels[kSetupImgInfoKaz] = "CID_BTL_INFO_KAZ";
    labels[kSetupImgInfoBg] = "CID_BTL_INFO_BG";
    labels[kSetupImgWakuBg] = "CID_BTL_SETUP_WAKU_BG";
    for (int32_t i = 0; i < kSetupImgCount; i++) {
        // The old picture is released first, so loading again replaces the set instead of leaking
        // it.
        tex_release(S.tex[i]);
        S.tex[i] = labels[i] ? tex_load(labels[i]) : nullptr;
    }
}

void images_release() {
    for (TEX_DATA*& t : S.tex) {
        tex_release(t);
        t = nullptr;
    }
    // The preview is kept outside the picture array and needs its own release.
    tex_release(S.preview);
    S.preview = nullptr;
}

void groups_build() {
    // Starts the bar anew on each build, so a change of the current group shows through a rebuild.
    WAKU_WINDOW* w = slot_bar_begin(S.groups, "BTL_SETUP_GROUP", kSetupGroups, kGroupPriority);
    if (!w) return;
    for (int32_t g = 0; g < kSetupGroups; g++) {
        const SLOT_BUTTON b{g,       kRowGroups, kGroupX + kGroupW * g, kGroupY,
                            kGroupW, kGroupH,    kGroupSrcStep * g,     g == btl_setup_group ? kGroupSrcCurrent : 0};
        SPR_DATA* s = slot_bar_button(w, g, b, S.tex[kSetupImgAreaBtn]);
        // With a capacity of 0 the groups are drawn at half brightness, but their buttons are
        // still built.
        if (s && btl_setup_capacity == 0) s->r = s->g = s->b = kGreyGroups;
    }
    slot_bar_end(w);
}

int32_t button_image(int32_t id) {
    return id == kSetupBtnHazusu ? kSetupImgHazusu : id == kSetupBtnNot ? kSetupImgNot : kSetupImgOk;
}

void buttons_build() {
    // Room for three buttons: remove, the purpose's launch button and cancel.
    WAKU_WINDOW* w = slot_bar_begin(S.buttons, "BTL_SETUP_BTN", 3, kButtonPriority);
    if (!w) return;
    int32_t index = 0;
    for (const ButtonSpec& b : kButtons) {
        // Launch buttons of other purposes are skipped before their picture loads, because all
        // four share one picture slot.
        if (b.id != kSetupBtnHazusu && b.id != kSetupBtnNot && b.id != launch_button()) continue;
        TEX_DATA*& t = S.tex[button_image(b.id)];
        tex_release(t);
        t = tex_load(b.label);
        // The index counts only the buttons built, so the window's entries stay without gaps
        // whatever the purpose.
        slot_bar_button(w, index++, SLOT_BUTTON{b.id, kRowButtons, b.x, b.y, b.w, b.h, 0, 0}, t);
    }
    slot_bar_end(w);
}

// The greying of the rows' buttons and the hover frames, each frame without a launch.
void rows_frame() {
    // Without a window or a hit list the hover frame is handed null in place of an item.
    slot_hover_frame(S.hover_groups, S.groups && S.groups->hit ? hit_current_item(S.groups->hit) : nullptr,
                     kGroupHoverPriority, kGroupHoverColour);
    slot_hover_frame(S.hover_buttons, S.buttons && S.buttons->hit ? hit_current_item(S.buttons->hit) : nullptr,
                     kButtonHoverPriority, kButtonHoverColour);
    if (!S.buttons) return;
    for (int32_t i = 0; S.buttons->hit && i < S.buttons->hit->count; i++) {
        const HIT_DATA& it = S.buttons->hit->items[i];
        // Sprites and hit items share an index, so entry i of one belongs to entry i of the other.
        SPR_DATA* s = S.buttons->item_sprites[i];
        if (!s) continue;
        bool grey = false;
        if (it.value1 == kSetupBtnHazusu) grey = btl_setup_group_ready_count(btl_setup_group) == 0;
        // The test treats the launch ids as one run from OkQuest to OkTansaku, so a new launch id
        // must fall inside it. A limit of 0 greys the button, and btl_setup_launch_press refuses
        // it on the same condition.
        if (it.value1 >= kSetupBtnOkQuest && it.value1 <= kSetupBtnOkTansaku) grey = btl_setup_limit() == 0;
        // The colour is written every frame, so a button brightens again by itself once its
        // condition ends.
        s->r = s->g = s->b = grey ? kGreyButton : 255;
    }
}

void info_build() {
    release_window(S.info);
    WAKU_WINDOW* w = waku_create();
    if (!w) return;
    S.info = w;
    w->cursor_off = 1;
    waku_set_width(w, kSetupInfoW);
    waku_set_height(w, kSetupInfoH);
    waku_layout_text(w, 20, 1, 1);
    waku_text_alloc(w, 64);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_pos(w, kSetupInfoX, kSetupInfoY);
    waku_set_priority(w, kSetupInfoPriority);
    // The numbers are painted by this callback on a redraw, not laid out as window text here.
    w->draw_after = btl_setup_info_draw;
    // The item list is begun and ended empty, so the window offers nothing to select.
    waku_items_begin(w);
    waku_items_end(w);
    waku_show(w);
    // The refresh works on S.info, which therefore has to be set before this point.
    btl_setup_info_refresh();
}

void close_request() {
    // Only marks the close; windows, sprites and pictures stay until btl_setup_term.
    btl_setup_outer = kSetupClose;
}

// The dispatch (300-318) and exploration (400-418) launches share their steps.
void expedition_step(int32_t base) {
    const bool haken = base == kLaunchHaken;
    // The step is the distance from the base, so launch 317 with base 300 is step 17, just as 417
    // is with base 400.
    switch (btl_setup_launch - base) {
    case 0:
        yesno_open(kQuestion);
        btl_setup_launch = base + 10;
        break;
    case 10: {
        const int answer = yesno_answer();
        // A negative answer means the question is still open, so the step stays and asks again on
        // the next frame.
        if (answer < 0) break;
        se_play(SEID_SYS_OK);
        // The answered question goes at once: left open, it stood over the start banner.
        yesno_close();
        // Answer 1 goes on to the start; any other answer leads to step 13, which closes the
        // screen without a launch.
        btl_setup_launch = base + (answer == 1 ? 15 : 13);
        break;
    }
    case 13:
        close_request();
        btl_setup_launch = 0;
        break;
    case 15:
        // Input stays suspended from here until step 18, so nothing can be clicked while the
        // banner runs.
        hit_suspend_all();
        scene_fade_req2(-1);
        btl_setup_launch = base + 16;
        break;
    case 16:
        fade_clear();
        if (haken)
            haken_banner_start();
        else
            tansaku_banner_start();
        // The info window goes early so that it is not drawn during the banner; btl_setup_term
        // finds it already null.
        release_window(S.info);
        btl_setup_launch = base + 17;
        break;
    case 17:
        // The banner is updated once per frame, and the step moves on only when it answers 1.
        if ((haken ? haken_banner_update() : tansaku_banner_update()) == 1) btl_setup_launch = base + 18;
        break;
    case 18: {
        fade_set_black();
        haken_banner_close();
        // The input suspended for the banner comes back before the host takes over: the host suspends around its
        // own return, and a second suspend would keep this one's "off" as the state to come back to.
        hit_resume_all();
        close_request();
        const int32_t map = sys_para ? plat::rd_i32(sys_para, SP::OFF_RUN_MAP) : 0;
        if (haken)
            haken_start(map);
        else
            tansaku_start(map);
        btl_setup_launch = 0;
        // Set after the close request and the start, so the host sees a started expedition rather
        // than a plain close.
        btl_setup_outer = kSetupStarted;
        break;
    }
    default:
        btl_setup_launch = 0;
        break;
    }
}

// A battle's launch: the fade, then the sortie list and the stage mode.
void battle_step() {
    // The first step begins the fade and moves 100 to 110 or 200 to 210; the next update then
    // falls into the default branch.
    switch (btl_setup_launch) {
    case kLaunchBattle:
    case kLaunchQuest:
        scene_fade_req2(-1);
        btl_setup_launch += 10;
        break;
    default:
        // The sortie list is built before the next stage is requested, so the stage change finds
        // the party ready.
        sortie_party_build();
        main_mode_request(MAIN_MODE_NEXT_STAGE);
        btl_setup_launch = 0;
        break;
    }
}

} // namespace

void btl_setup_rows_build() {
    // Both rows need the pictures from images_load, and the button row also depends on the
    // purpose.
    groups_build();
    buttons_build();
}

void btl_setup_enter(int32_t purpose) {
    // Entering an open screen only changes the purpose. Pictures and rows are not rebuilt here,
    // and a running launch goes on.
    if (S.open) {
        btl_setup_purpose = purpose;
        return;
    }
    S.open = 1;
    btl_setup_purpose = purpose;
    btl_setup_launch = 0;
    // -1 means that no cell is picked, since 0 is a valid group and slot.
    S.pick_group = S.pick_slot = -1;
    // Comes before the sprites and rows, which take their pictures and sizes from these entries.
    images_load();
    TEX_DATA* bg = S.tex[kSetupImgBg];
    S.bg = sprite_new_cut(bg, 0, 0, picture_width(bg), picture_height(bg), kBgPriority);
    S.cells = plain_sprite(kSetupCellsPriority, btl_setup_cells_draw);
    S.counts = plain_sprite(kSetupCountsPriority, btl_setup_counts_draw);
    S.preview_sprite = plain_sprite(kSetupPreviewPriority, btl_setup_preview_draw);
    S.hover_groups = plain_sprite(kGroupHoverPriority, nullptr);
    S.hover_buttons = plain_sprite(kButtonHoverPriority, nullptr);
    // The exclusion mode is reset before the list is built, so that the list does not inherit the
    // mode of another screen.
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_LIST_EXCL_MODE, 0);
    chr_list_build();
    go_win_open(purpose);
    btl_setup_rows_build();
    info_build();
    wdrop_open(kWdropCastlePosts, 0);
    btl_setup_info_open();
}

void btl_setup_term() {
    if (S.open) {
        // The character window and any drag in progress end first, then this screen's windows and
        // sprites, and the pictures last because the sprites draw from them.
        go_win_close();
        wdrop_close();
        chr_drag_release();
        release_window(S.groups);
        release_window(S.buttons);
        release_window(S.info);
        for (SPR_DATA** s : {&S.bg, &S.cells, &S.counts, &S.preview_sprite, &S.hover_groups, &S.hover_buttons})
            release_sprite(*s);
        images_release();
        S.open = 0;
    }
    // These are reset even when the screen was not open, so the call also clears a leftover state.
    btl_setup_active = 0;
    btl_setup_launch = 0;
}

void btl_setup_bind_draw() {
    // The preview and hover sprites are left out; only the background, cells and counts are made
    // visible here.
    for (SPR_DATA* s : {S.bg, S.cells, S.counts})
        if (s) s->visible = 1;
}

void btl_setup_update() {
    if (!S.open) return;
    // The highest base is tested first, so 417 goes to exploration, 317 to dispatch and 110 or 210
    // to battle. Button rows and list input run only at 0, which keeps the party unchanged during
    // a launch.
    if (btl_setup_launch >= kLaunchTansaku) {
        expedition_step(kLaunchTansaku);
    } else if (btl_setup_launch >= kLaunchHaken) {
        expedition_step(kLaunchHaken);
    } else if (btl_setup_launch != 0) {
        battle_step();
    } else {
        rows_frame();
        go_win_input();
    }
    // Open is tested again, so a screen closed by the steps above gets no further window update.
    if (S.open) go_win_update();
}

void btl_setup_close_request() {
    close_request();
}

void btl_setup_info_refresh() {
    // The window or its surface may not exist yet or may already be released, in which case there
    // is nothing to repaint.
    if (!S.info || !S.info->surface) return;
    // Cleared first: the box's background lets through what an earlier party's numbers left.
    S.info->clear_req = 1;
    S.info->surface->redraw = 1;
}

void btl_setup_launch_press(int32_t button) {
    switch (button) {
    case kSetupBtnOkQuest:
    case kSetupBtnOkKorya:
        if (btl_setup_limit() == 0) return;
        se_play(SEID_PF_POW_UP);
        // A quest starts at 200 and a treasure map at 100; battle_step takes both through the same
        // steps.
        btl_setup_launch = btl_setup_purpose == kSortieQuest ? kLaunchQuest : kLaunchBattle;
        return;
    case kSetupBtnOkHaken:
    case kSetupBtnOkTansaku: {
        if (btl_setup_limit() == 0) return;
        const bool haken = button == kSetupBtnOkHaken;
        // Registering comes before the question opens. If it fails, the launch stays 0, the error
        // sound plays and the player can go on editing.
        if (haken ? haken_register() : tansaku_register()) {
            se_play(SEID_SYS_OK);
            btl_setup_launch = haken ? kLaunchHaken : kLaunchTansaku;
        } else {
            se_play(SEID_SYS_ERR);
        }
        return;
    }
    default:
        return;
    }
}
