// Stand-ins for the UI toolkit and story presentation: each records its call; the title answers as the test script
// says, through the same requests the real title makes.
#include "ui/ui_services.hpp"

#include <string>

#include "data/save.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/story_services.hpp"

// The title menu's second row makes a new game and its third opens the album: one Down press and a confirm make
// the game here (in slot 1, or the slot the test names), two Downs and a confirm open the album, so that a player
// reaches both with the same keys.
namespace {
int32_t title_downs = 0;
constexpr int32_t kNewGameRowDowns = 1, kAlbumRowDowns = 2;
} // namespace

void title_init() {
    stand_in_record("title_init");
    title_downs = 0;
}
int32_t title_mode_select() {
    stand_in_record("title_mode_select");
    return 1;
}
void title_update() {
    stand_in_record("title_update");
    if (key_trg & KEY_DOWN) title_downs++;
    int to = stand_in_script().title_leave_to;
    bool new_game = stand_in_script().title_new_game > 0;
    if (to == 0 && (key_trg & KEY_CONFIRM)) { // a confirm press chooses
        to = stand_in_script().title_confirm_to;
        if (title_downs == kAlbumRowDowns) to = kSceneGalleryStart;
        if (title_downs == kNewGameRowDowns) to = kSceneGameStart, new_game = true;
    }
    if (to == -1) {
        game_quit_req = 1;
    } else if (to == kSceneGameStart || to == kSceneGalleryStart) {
        if (to == kSceneGameStart) plat::wr_u8(sys_save, OFF_SYS_SAVE_INPUT_TRACE, 0);
        if (to == kSceneGameStart && new_game) {
            // A new game as the title makes it: the slot chosen, the game made there and written.
            const int32_t slot = stand_in_script().title_new_game > 0 ? stand_in_script().title_new_game : 1;
            save_slot_set(slot);
            save_menu_slot = slot;
            save_mode_slot_from_menu();
            save_bind();
            save_new_game(9, 3, "ゆうしゃ");
            save_slot_write();
        }
        scene_fade_req2(to);
    }
}
