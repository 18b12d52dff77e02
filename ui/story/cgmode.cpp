// The gallery screen: its two pages of thumbnails, the full-screen viewer of a heroine's pictures and the replay of
// her scene, run by the top-level machine between its fades.
#include "ui/story/cgmode.hpp"

#include <cstdio>
#include <cstring>

#include "data/save.hpp"
#include "gfx/hit_area.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/tex_data.hpp"
#include "gfx/texture.hpp"
#include "gfx/texture_pool.hpp"
#include "gfx/window_pool.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/savefile.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story/ending.hpp"
#include "ui/story/picture_size.hpp"
#include "ui/story_services.hpp"
#include "ui/toolkit/sprite_cut.hpp"

// Runs the gallery as a state machine over one shared work record, which cgmode_update advances by
// the state number. cgmode_init must come first, because cgmode_enter builds its hit groups and
// sprites from the page tables filled there; cgmode_leave gives everything back. An item's index
// ties the parts together: it selects the table row, the thumbnail's sprite and texture slots, and
// travels in the hit item's value1 so that a choice leads back to the heroine. A chosen heroine
// then goes to the viewer, whose pictures cgmode_draw paints into a window, or to the event
// runner.
uint8_t cgmode_flag = 0;
CGMODE_WORK cgmode_work;
CG_PAGE_ITEM cg_page_items[kCgItems];
CG_PAGE cg_pages[kCgPages];

namespace {

CGMODE_WORK& cw = cgmode_work;

constexpr int32_t kGameModeMain = 1;
constexpr BGM_TRACK kGalleryMusic = 3;
constexpr int32_t kThumbW = 192, kThumbH = 108;
constexpr int32_t kThumbX = 40, kThumbY = 16, kThumbStepX = 200, kThumbStepY = 116;
// make_group creates the thumbnails at 86, but cgmode_build_page sets them up again at 85 before
// they are first shown, so 85 is the value in effect. Both lie between the background's 67 and the
// cursor's 87.
constexpr int32_t kThumbPriority = 86, kThumbPriorityBuilt = 85;
constexpr int32_t kBgPriority = 67, kTopPriority = 87, kViewerPriority = 180;
constexpr int32_t kLabelX = 16, kLabelY = 40, kLabelW = 112, kLabelH = 32;
constexpr int32_t kScreenW = 1280, kScreenH = 720;
// The viewer window is larger than the screen; only its top left 1280 x 720 is drawn into and
// shown, which is why cgmode_enter narrows the viewer sprite's source size.
constexpr int32_t kViewerW = 2048, kViewerH = 1024;
// The buttons of a page: the page switch and the exit, with the character and scene numbers they carry.
constexpr int32_t kButtonCharacter = 78, kSwitchScene = 2, kExitScene = 3;
// The keyboard grid: six columns; the buttons on row 0 and the 21 heroines on rows 1-4.
constexpr int32_t kGridColumns = 6, kGridRows = 5;
constexpr const char* kGroupNames[kCgPages] = {"CG1M", "CG2M"};
constexpr const char* kSwitchThumbs[kCgPages] = {"CID_CGMODE_MODE_SEAN", "CID_CGMODE_MODE_CG"};

const CG_PAGE_ITEM& item_of(int32_t index) {
    return cg_page_items[index];
}

// Column 5 gives 40 + 200 * 5 = 1040, so the last thumbnail ends at 1232, inside the 1280 wide
// screen. The step is 8 more than the thumbnail's width, which leaves the gap.
int32_t thumb_x(const CG_PAGE_ITEM& it) {
    return kThumbX + kThumbStepX * it.column;
}
int32_t thumb_y(const CG_PAGE_ITEM& it) {
    return kThumbY + kThumbStepY * it.row;
}

// The switch and exit items are always open. The test for a heroine is the same on both pages, so
// a single seen picture opens her scene as well.
bool unlocked(const CG_PAGE_ITEM& it) {
    return it.kind != kCgItemPicture || cg_seen_count(it.character, it.scene) > 0;
}

// Null when the group number is out of range and also when hit_create gave no group at entry, so
// callers have to test the result.
HIT_MAS* cur_group() {
    const int32_t g = cw.group;
    return g >= 0 && g < kCgPages ? cw.groups[g] : nullptr;
}

// A sprite without a texture stays hidden even when asked to show. The background relies on this
// when cgmode_enter loads no picture for it.
void show(SPR_DATA* s, bool on) {
    if (s) s->visible = on && s->tex ? 1 : 0;
}

// The thumbnails of the group's items, each shown only when it has its picture.
void show_items(HIT_MAS* g, bool on) {
    if (!g) return;
    for (int32_t i = 0; i < g->count; i++) show(g->items[i].sprite, on);
}

void set_page_label() {
    if (cw.page_label) cw.page_label->src_y = cw.page * kLabelH;
}

void show_page_sprites(bool on) {
    show(cw.bg, on);
    show(cw.page_label, on);
}

void hide_gallery() {
    show_page_sprites(false);
    show(cw.cursor, false);
    for (SPR_DATA* s : cw.thumb_spr) show(s, false);
}

void release_picture() {
    tex_release(cw.picture_tex);
    cw.picture_tex = nullptr;
}

// The picture becomes the viewer's: drawn once into its window, then given back by the draw callback.
void show_picture(const char* label) {
    // The previous picture goes first, so that at most one full-size picture is held at a time.
    release_picture();
    cw.picture_tex = tex_load_variant(label);
    // The viewer sprite shows the window's target, not the picture itself; the new picture appears
    // only after cgmode_draw has painted it there.
    if (cw.viewer_win) cw.viewer_win->redraw = 1;
    if (cw.viewer) cw.viewer->visible = cw.viewer->tex ? 1 : 0;
}

void hide_viewer() {
    release_picture();
    if (cw.viewer) cw.viewer->visible = 0;
}

// The next label of the chosen heroine from `from` on, or -1.
int32_t next_picture(int32_t from) {
    // cw.chosen must be a valid item index here; choose sets it only after its range check.
    const CG_PAGE_ITEM& it = item_of(cw.chosen);
    const int32_t count = cg_label_count(it.character, it.scene);
    // With four labels, successive calls from 0, 1, 2 and 3 return those numbers, and a call from
    // 4 returns -1, which ends the viewing.
    for (int32_t i = from < 0 ? 0 : from; i < count; i++)
        if (cg_label(it.character, it.scene, i)) return i;
    return -1;
}

void place_cursor(const HIT_DATA* it) {
    if (!cw.cursor) return;
    if (!it) {
        cw.cursor->visible = 0;
        return;
    }
    sprite_cut(cw.cursor, 0, 0, it->w, it->h);
    cw.cursor->x = it->x, cw.cursor->y = it->y;
    show(cw.cursor, true);
}

// One page's group: an item over each thumbnail, carrying the item's index and whether it may be chosen.
HIT_MAS* make_group(int32_t page) {
    const CG_PAGE& p = cg_pages[page];
    HIT_MAS* g = hit_create(p.count, nullptr);
    if (!g) return nullptr;
    hit_set_grid(g, p.count, p.columns, p.rows, 0, 0, p.group_name);
    for (int32_t k = 0; k < p.count; k++) {
        const CG_PAGE_ITEM& it = p.items[k];
        // The sprite starts without a texture and so cannot be shown until cgmode_build_page gives
        // it one. Because the sprites are made in this loop, a page that got no group has no
        // thumbnails either.
        SPR_DATA* s = sprite_new_cut(nullptr, thumb_x(it), thumb_y(it), kThumbW, kThumbH, kThumbPriority);
        cw.thumb_spr[it.index] = s;
        char name[kHitNameSize];
        std::snprintf(name, sizeof(name), "%s_%d_%d", p.group_name, it.column, it.row);
        HIT_DATA* h = hit_add_item(g, 1, s, 0, thumb_x(it), thumb_y(it), kThumbW, kThumbH, name, it.index,
                                   unlocked(it) ? 1 : 0, 0, 0);
        if (!h) continue;
        // The grid place has to be set before hit_link_grid below, which links the items for the
        // cursor keys.
        h->column = it.column;
        h->row = it.row;
        g->grid_count++;
    }
    hit_link_grid(g);
    return g;
}

void switch_page() {
    cw.hovered = -1;
    for (HIT_MAS* g : cw.groups)
        if (g) g->enabled = 0;
    // This must run while cw.group still names the old page; after the swap cur_group would return
    // the new one.
    show_items(cur_group(), false);
    cw.page_group[cw.page] = cw.group;
    cw.page ^= 1;
    cw.group = cw.page_group[cw.page];
    se_play(SEID_SYS_OK);
    set_page_label();
    cgmode_build_page();
    // The build ended with hit_hide_sprites on this group, so its thumbnails are shown once more
    // here. No state change follows: choose simply goes on with the new group.
    if (HIT_MAS* g = cur_group()) {
        g->enabled = 1;
        show_items(g, true);
        hit_focus(g);
    }
}

void choose() {
    HIT_MAS* g = cur_group();
    const HIT_DATA* it = g ? hit_current_item(g) : nullptr;
    // value1 is checked against the table's range before it is used as an index; anything outside
    // counts as no item.
    const int32_t index = it && it->value1 >= 0 && it->value1 < kCgItems ? it->value1 : -1;
    // The cursor is moved only when the item changes. Code that hides the cursor therefore also
    // sets cw.hovered to -1, or it would stay hidden over the same item.
    if (index != cw.hovered) {
        cw.hovered = index;
        place_cursor(index >= 0 ? it : nullptr);
    }
    if (index >= 0 && (key_trg & KEY_CONFIRM)) {
        switch (item_of(index).kind) {
        case kCgItemExit:
            se_play(SEID_SYS_OK);
            cw.state = kCgExit;
            break;
        case kCgItemPicture:
            if (!it->value2) break; // locked
            se_play(SEID_SYS_OK);
            cw.chosen = index;
            // Both pages hold the same heroines, so the page alone decides between her pictures
            // and her scene.
            cw.state = cw.page == 0 ? kCgViewStart : kCgReplayStart;
            break;
        case kCgItemPageSwitch:
            se_play(SEID_SYS_OK);
            switch_page();
            break;
        default:
            break;
        }
    } else if (key_trg & KEY_CANCEL) { // cancel leaves as the exit button does
        se_play(SEID_SYS_OK);
        cw.state = kCgExit;
    }
}

void replay_start() {
    bgm_stop();
    mes_log_clear();
    const CG_PAGE_ITEM& it = item_of(cw.chosen);
    const int32_t event = cg_scene_event_find(it.character, it.scene);
    if (event <= 0) { // a heroine without a scene: nothing to play
        cw.state = kCgShowPage;
        return;
    }
    event_skip_carry_clear();
    event_restart(event);
    cw.state = kCgReplay;
}

void replay_end() {
    // The state stays kCgReplayEnd, so each update comes back here and nothing is torn down until
    // the sound has finished.
    if (se_single && se_single->used) return; // the scene's last sound plays out
    event_reset();
    // While this flag is set cgmode_draw keeps its picture after drawing, so it is cleared before
    // the gallery takes over again.
    win_redraw_all = 0;
    cgmode_build_page();
    scene_fade_req(-1);
    cw.state = kCgShowPage;
}

} // namespace

void cgmode_init() {
    for (int32_t page = 0; page < kCgPages; page++) {
        // Page 0 owns items 0-22 and page 1 items 23-45; the index stored in each item must equal
        // its place in the whole array.
        const int32_t first = page * kCgPageItems;
        CG_PAGE_ITEM* items = &cg_page_items[first];
        items[0] = {first, kCgItemPageSwitch, 4, 0, kButtonCharacter, kSwitchScene, {}};
        std::snprintf(items[0].thumb, kCgThumbLabelSize, "%s", kSwitchThumbs[page]);
        items[1] = {first + 1, kCgItemExit, 5, 0, kButtonCharacter, kExitScene, {}};
        std::snprintf(items[1].thumb, kCgThumbLabelSize, "%s", "CID_CGMODE_EXIT");
        for (int32_t r = 0; r < kCgRows; r++) {
            CG_PAGE_ITEM& it = items[2 + r];
            // Row 8 of the table lands in column 8 % 6 = 2, row 1 + 8 / 6 = 2. Its index is 10 on
            // page 0 and 33 on page 1, with the thumbnails "CID_CGM_K0023_0" and
            // "CID_CGM_K0023_1".
            it = {first + 2 + r,
                  kCgItemPicture,
                  r % kGridColumns,
                  1 + r / kGridColumns,
                  cg_entry_tbl[r].character,
                  cg_entry_tbl[r].scene,
                  {}};
            std::snprintf(it.thumb, kCgThumbLabelSize, "%s_%d", cg_gallery_label_tbl[r], page);
        }
        cg_pages[page] = {items, first, kCgPageItems, kGridColumns, kGridRows, kGroupNames[page]};
        cw.groups[page] = nullptr;
        cw.page_group[page] = page;
        cw.page_group_count[page] = 1;
        cw.page_first_group[page] = page;
    }
    // The pointers are dropped here, not released, so this may run only while the gallery is
    // closed.
    for (int32_t i = 0; i < kCgThumbSlots; i++) cw.thumb_spr[i] = nullptr, cw.thumb_tex[i] = nullptr;
    cw.group = 0;
    mes_data_load(1);
}

void cgmode_enter() {
    event_fx_clear();
    cgmode_flag = 1;
    save_unbind(); // no game is bound in the gallery: scenes replayed here change no saved game
    savefile_use_main();

    // The window comes before the viewer sprite, which takes its target as texture. Without a
    // window the sprite has none and show_picture leaves it hidden.
    cw.viewer_win = win_create(kViewerW, kViewerH, "r_cgmode");
    if (cw.viewer_win) cw.viewer_win->draw_proc = cgmode_draw;
    cw.page = 0;
    cw.group = cw.page_group[0];
    bgm_stop();
    bgm_request(kGalleryMusic);

    cw.bg_tex = save_mode_get() == kGameModeMain ? tex_load("CID_VB_TITLE_BG") : nullptr;
    cw.bg = sprite_new_cut(cw.bg_tex, 0, 0, kScreenW, kScreenH, kBgPriority);
    cw.cursor_tex = tex_load("CID_CGMODE_SEL");
    cw.cursor = sprite_new_cut(cw.cursor_tex, 0, 0, kThumbW, kThumbH, kTopPriority);
    cw.page_label_tex = tex_load("CID_CGMODE_MODE_MOJI");
    cw.page_label = sprite_new_cut(cw.page_label_tex, kLabelX, kLabelY, kLabelW, kLabelH, kTopPriority);
    if (cw.page_label) cw.page_label->src_w = kLabelW, cw.page_label->src_h = kLabelH;
    cw.viewer =
        sprite_new_cut(cw.viewer_win ? cw.viewer_win->target : nullptr, 0, 0, kScreenW, kScreenH, kViewerPriority);
    if (cw.viewer) cw.viewer->src_w = kScreenW, cw.viewer->src_h = kScreenH;

    // The groups must exist before cgmode_build_page runs below, since it fills the sprites made
    // here.
    for (int32_t page = 0; page < kCgPages; page++) cw.groups[page] = make_group(page);
    entryfree_add(cgmode_leave);
    // From here on cgmode_leave has something to release; with this at 0 it returns early.
    cw.open = 1;

    set_page_label();
    show(cw.cursor, false);
    for (HIT_MAS* g : cw.groups) {
        if (!g) continue;
        g->enabled = 0;
        hit_hide_sprites(g);
    }
    cw.state = kCgShowPage;
    cw.hovered = -1;
    cgmode_build_page();
}

void cgmode_build_page() {
    // The loop covers the slots of both pages, so only the current page's thumbnails stay loaded.
    // Each sprite is hidden before the texture it uses is released.
    for (int32_t i = 0; i < kCgThumbSlots; i++) {
        show(cw.thumb_spr[i], false);
        tex_release(cw.thumb_tex[i]);
        cw.thumb_tex[i] = nullptr;
    }
    tex_release(cw.locked_tex);
    cw.locked_tex = nullptr;
    HIT_MAS* g = cur_group();
    const CG_PAGE& p = cg_pages[cw.page];
    for (int32_t k = 0; k < p.count; k++) {
        const CG_PAGE_ITEM& it = p.items[k];
        const bool open = unlocked(it);
        TEX_DATA* tex = nullptr;
        if (open) {
            tex = cw.thumb_tex[it.index] = tex_load(cg_dl_label(it.thumb));
        } else {
            // Loaded at the first locked item and kept out of thumb_tex, so the shared texture is
            // released once and not once for each slot.
            if (!cw.locked_tex) cw.locked_tex = tex_load("CID_CGMODE_OFF");
            tex = cw.locked_tex;
        }
        if (SPR_DATA* s = cw.thumb_spr[it.index]) {
            spr_setup(s, tex, thumb_x(it), thumb_y(it), 0, 0, kThumbW, kThumbH, kThumbPriorityBuilt);
            show(s, true);
        }
        // What the thumbnail shows is what may be chosen, also after a replay unlocked more.
        if (g && k < g->count) g->items[k].value2 = open ? 1 : 0;
    }
    show(cw.cursor, false);
    hit_hide_sprites(g);
    set_page_label();
}

// A call handles one state and the next state waits for the next call, except that kCgRebuild
// falls through. Viewing two pictures runs kCgViewStart, kCgView, kCgViewNext, kCgView,
// kCgViewEnd, kCgViewBack, then kCgShowPage and kCgEnableGroup before kCgChoose.
void cgmode_update() {
    switch (cw.state) {
    case kCgRebuild:
        hide_gallery();
        cgmode_build_page();
        [[fallthrough]];
    case kCgShowPage:
        show_page_sprites(true);
        show(cw.cursor, false);
        cw.state = kCgEnableGroup;
        break;
    case kCgEnableGroup:
        if (HIT_MAS* g = cur_group()) {
            g->enabled = 1;
            show_items(g, true);
        }
        cw.state = kCgChoose;
        break;
    case kCgChoose:
        choose();
        break;
    case kCgViewStart: {
        // The group takes no input while pictures are up; kCgEnableGroup turns it on again after
        // the return.
        if (HIT_MAS* g = cur_group()) g->enabled = 0;
        hide_gallery();
        cw.picture = next_picture(0);
        if (cw.picture < 0) { // a heroine without pictures: back to the page at once
            cw.state = kCgShowPage;
            break;
        }
        const CG_PAGE_ITEM& it = item_of(cw.chosen);
        show_picture(cg_label(it.character, it.scene, cw.picture));
        scene_fade_req(-1);
        cw.state = kCgView;
        break;
    }
    case kCgView:
        if (key_trg & KEY_CONFIRM) {
            cw.picture = next_picture(cw.picture + 1);
            cw.state = cw.picture < 0 ? kCgViewEnd : kCgViewNext;
        }
        break;
    case kCgViewNext: {
        const CG_PAGE_ITEM& it = item_of(cw.chosen);
        show_picture(cg_label(it.character, it.scene, cw.picture));
        cw.state = kCgView;
        break;
    }
    case kCgViewEnd:
        // The picture is still up when the fade is requested; hide_viewer follows only in
        // kCgViewBack.
        scene_fade_req2(-1);
        cw.state = kCgViewBack;
        break;
    case kCgViewBack:
        hide_viewer();
        show_page_sprites(true);
        cw.hovered = -1;
        hit_leave(cur_group());
        show(cw.cursor, false);
        scene_fade_req(-1);
        cw.state = kCgShowPage;
        break;
    case kCgExit:
        if (HIT_MAS* g = cur_group()) g->enabled = 0;
        // The state is left as it is, so the request is repeated on every update until the gallery
        // is left.
        scene_fade_req2(kSceneGalleryEnd);
        break;
    case kCgReplayStart:
        replay_start();
        break;
    case kCgReplay: {
        const int32_t r = event_update();
        // Any result other than running or over means that the script waits for its text.
        if (r != kEventRunning) cw.state = r == kEventOver ? kCgReplayEnd : kCgReplayText;
        break;
    }
    case kCgReplayText: {
        const int32_t r = event_wait_text();
        if (r == kWaitTextGoOn) cw.state = kCgReplay;
        if (r == kWaitTextOver) cw.state = kCgReplayEnd;
        break;
    }
    case kCgReplayEnd:
        replay_end();
        break;
    default:
        break;
    }
    // A scene's sounds and picture changes play beside its script, and after its end until the replay closes.
    event_fx_update();
}

void cgmode_leave() {
    // These two lines stand before the test of cw.open, so they take effect even when the gallery
    // was already closed.
    event_skip_carry_clear();
    cgmode_flag = 0;
    // The release list runs this again when the title is left: once closed there is nothing more to do.
    if (!cw.open) return;
    cw.open = 0;
    release_picture();
    if (cw.viewer_win) {
        // The callback is detached first, so cgmode_draw is not called for a window that cw no
        // longer knows. The window itself is left to its release delay.
        cw.viewer_win->draw_proc = nullptr;
        cw.viewer_win->redraw = 0;
        cw.viewer_win->release_delay = 2;
        cw.viewer_win = nullptr;
    }
    mes_log_clear();
    for (HIT_MAS*& g : cw.groups) {
        hit_release(g);
        g = nullptr;
    }
    for (int32_t i = 0; i < kCgThumbSlots; i++) {
        spr_release(cw.thumb_spr[i]);
        tex_release(cw.thumb_tex[i]);
        cw.thumb_spr[i] = nullptr;
        cw.thumb_tex[i] = nullptr;
    }
    // The sprites go before the textures they were made with, which the next loop releases.
    for (SPR_DATA** s : {&cw.cursor, &cw.page_label, &cw.bg, &cw.viewer}) {
        spr_release(*s);
        *s = nullptr;
    }
    for (TEX_DATA** t : {&cw.cursor_tex, &cw.page_label_tex, &cw.bg_tex, &cw.locked_tex}) {
        tex_release(*t);
        *t = nullptr;
    }
    mes_window_clear();
    mes_window_close();
    ending_release();
}

void cgmode_draw(WIN_DATA* win) {
    if (!win || win != cw.viewer_win) return;
    // Clearing the target keeps the previous picture from showing where the new one does not cover
    // it.
    if (!win->direct_sprite && win->target && win->target->texture) win->target->texture->Fill(0);
    // After the picture has been given back, another redraw gets no further than the clearing
    // above. A redraw therefore has to be requested together with a loaded picture, as
    // show_picture does.
    if (!cw.picture_tex) return;
    SPR_DATA pic{};
    spr_reset(&pic);
    spr_set_texture(&pic, cw.picture_tex);
    pic.x = pic.y = 0;
    pic.src_x = pic.src_y = 0;
    // The source is the picture's own size and the destination the whole screen, so a picture of
    // another size is scaled to 1280 x 720.
    pic.src_w = picture_width(cw.picture_tex), pic.src_h = picture_height(cw.picture_tex);
    pic.w = kScreenW, pic.h = kScreenH;
    pic.filter = 1;
    pic.style = win->direct_sprite;
    spr_draw(&pic);
    // Only the window keeps the picture; a full redraw of every window still needs it.
    if (!win_redraw_all) release_picture();
}
