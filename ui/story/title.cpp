/*
 * Drives the title scene from the opening picture to the menu, and asks for the next scene once
 * the menu reports a ready game or the album. title_init sets up the picture and registers
 * title_release for cleanup; title_update then steps through title_state, swaps the picture for
 * the menu background and runs title_menu each frame. The picture, menu windows and name entry
 * hang on shared globals, which the free functions clear as they release them.
 */
#include "ui/story/title.hpp"

#include <algorithm>

#include "data/clock.hpp"
#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "gfx/sprite_pool.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/file_routines.hpp"
#include "shell/common/memory.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/story/key_config.hpp"
#include "ui/toolkit/bitmap_font.hpp"
#include "ui/toolkit/scroll_bar.hpp"
#include "ui/toolkit/waku_window.hpp"

int32_t title_state = 0;
int32_t title_menu_state = 0;
int32_t title_result = 0;
TITLE_WORK title_work;

namespace {

constexpr int32_t kGameModeMain = 1;
constexpr int32_t kTitlePriority = 67;

TITLE_WORK& tw = title_work;

void show_picture(const char* label) {
    // Replaces the pointer without releasing the old texture, so the caller does that first. In
    // another game mode nothing is loaded, and with a null texture the sprite stays hidden.
    if (save_mode_get() == kGameModeMain) tw.tex = tex_load(label);
    if (!tw.sprite) return;
    spr_set_texture(tw.sprite, tw.tex);
    spr_fit_texture(tw.sprite);
    tw.sprite->x = tw.sprite->y = 0;
    tw.sprite->priority = kTitlePriority;
    tw.sprite->visible = tw.tex ? 1 : 0;
}

} // namespace

void title_init() {
    // Only clears the fields and releases nothing, so an earlier title must already have been
    // freed. It also has to come before the hard flag is set.
    tw = TITLE_WORK{};
    title_state = title_menu_state = title_result = 0;
    tw.hard = file_exists("QX_HARD.TXT") ? 1 : 0;
    voice_stop();
    mes_data_load(1);
    mes_queue.window_type = -1;
    se_stop_single();
    font_release_textures_all();
    font_set_load(font_set_26);
    font_set_load(font_set_20);
    if (save_mode_get() == kGameModeMain) bgm_request(static_cast<BGM_TRACK>(1));
    tw.sprite = spr_create();
    show_picture("CID_VB_TITLE");
    entryfree_add(title_release);
    title_state = kTitlePicture;
}

void title_update() {
    switch (title_state) {
    case kTitlePicture:
        if (key_trg & KEY_CONFIRM) {
            scene_fade_req2(-1);
            title_state = kTitleToMenu;
        }
        break;
    case kTitleToMenu:
        scene_fade_req(-1);
        if (tw.sprite) tw.sprite->visible = 0;
        // The title picture must go before show_picture puts the background into the same pointer.
        tex_release(tw.tex);
        tw.tex = nullptr;
        show_picture("CID_VB_TITLE_BG");
        [[fallthrough]];
    // Entering at this state resets the menu but leaves the background picture as it is.
    case kTitleMenuReset:
        title_menu_reset();
        title_state = kTitleMenu;
        break;
    case kTitleMenu:
        title_menu();
        // The result is not cleared here, so the request is repeated each frame for as long as it
        // stands.
        if (title_menu_result() == kTitleGameReady) {
            // The input trace covers the start and the title only.
            plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 0);
            scene_fade_req2(kSceneGameStart);
        } else if (title_menu_result() == kTitleAlbum) {
            scene_fade_req2(kSceneGalleryStart);
        }
        break;
    default:
        break;
    }
}

int32_t title_menu_result() {
    return title_result;
}

// The game has no mode selection before the slot scan: the choice is over as soon as it is asked.
int32_t title_mode_select() {
    return 1;
}

void title_menu_reset() {
    tw.name[0] = 0;
    title_menu_state = kMenuStart;
    title_result = kTitleNothing;
    clock_latest_update();
    const int32_t s = save_mode_slot_get();
    // Scrolls the list so that the current slot is in view with 12 rows above it: slot 20 gives
    // first row 8, and slots below 15 start at the top.
    slot_screen.first_row = s < 15 ? 0 : s < 79 ? s - 12 : 74;
    title_menu_build();
    // Set again so that the menu starts from here whatever title_menu_build leaves in these two.
    title_menu_state = kMenuStart;
    title_result = kTitleNothing;
}

void title_menu_free() {
    waku_destroy(slot_screen.title_menu);
    slot_screen.title_menu = nullptr;
    if (tw.difficulty_window) title_difficulty_close();
    title_config_free();
    tex_release(tw.tex);
    tw.tex = nullptr;
    spr_release(tw.sprite);
    tw.sprite = nullptr;
    // If the name entry is still open, this also copies its text back into its buffer.
    name_input_close();
}

void title_release() {
    title_menu_free();
    save_slot_win_free();
    save_slot_list_free();
}

void title_slot_bar() {
    bar_free(slot_screen.bar);
    slot_screen.bar = bar_alloc();
    // Done before the null check, so first_row is in range even when no bar could be made. With 70
    // first rows, the 74 that title_menu_reset can set becomes 69.
    slot_screen.first_row = std::clamp(slot_screen.first_row, 0, kSlotFirstRows - 1);
    if (!slot_screen.bar) return;
    bar_setup_tate(slot_screen.bar, kSlotPageRows, kSlotFirstRows, 1106, 37, 606, 172);
    slot_screen.bar->position = slot_screen.first_row;
    bar_redraw(slot_screen.bar);
}
