// The title menu's dispatcher and the new-game and continue steps.
#include <cstring>

#include "data/save.hpp"
#include "data/screens/slot_screen.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/faq.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/frame_loop.hpp"
#include "shell/sound/sound.hpp"
#include "ui/story/key_config.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

// Runs the title menu as a state machine: each title_menu call handles the one state in
// title_menu_state and may name the next, which then runs on the following call. A new game goes
// through name, difficulty (when tw.hard is set), slot and creation, and title_work gathers the
// answers until kMenuCreate uses them. Continuing goes through the slot screen alone. Steps that
// open something over the menu grey it first, and back_to_menu undoes that. Outcomes leave through
// title_result, or etc_quit_flag for quitting.
const TITLE_MENU_LABEL title_menu_label_tbl[7] = {
    {0, "冒険を始める"},          {1, "冒険の書を作成する"}, {5, "あるばむ"},
    {8, "でんげんをきる"},        {14, "パッドの設定"},      {15, "キーボードの設定"},
    {16, "プラスの要素について"},
};

namespace {

constexpr int32_t kStartValue = 9; // what a new game from the title stores
constexpr int32_t kDefaultDifficulty = 3;
constexpr int32_t kHelpTopic = 73;

TITLE_WORK& tw = title_work;

WAKU_WINDOW* menu_window() {
    return slot_screen.title_menu;
}

// Colour and input go together here and in back_to_menu; changing only one would leave a grey menu
// that still answers, or a normal one that does not.
void menu_grey() {
    waku_color_grey(menu_window());
    waku_input_off(menu_window());
}

void back_to_menu() {
    waku_color_normal(menu_window());
    waku_input_on(menu_window());
    title_menu_state = kMenuInput;
}

void open_name_entry() {
    tw.difficulty = kDefaultDifficulty;
    name_input_open(tw.name, 6, 1, 0, nullptr);
    title_menu_state = kMenuName;
}

// Takes the value1 of the confirmed item. Most choices only set a state and let the next call open
// the screen; a value without a case just plays the sound.
void choose(int32_t value) {
    se_play(SEID_SYS_OK);
    switch (value) {
    case 0:
        menu_grey();
        title_menu_state = kMenuContinue;
        break;
    case 1:
        menu_grey();
        title_menu_state = kMenuNewGame;
        break;
    case 5:
        // The one choice that neither greys the menu nor changes the state: the result alone
        // reports it.
        title_result = kTitleAlbum;
        break;
    case 8:
        menu_grey();
        yesno_open("ゲームを終了してよろしいですか？");
        title_menu_state = kMenuQuitAsk;
        break;
    case 14:
        menu_grey();
        title_pad_config_open();
        title_menu_state = kMenuPadConfig;
        break;
    case 15:
        menu_grey();
        title_key_config_open();
        title_menu_state = kMenuKeyConfig;
        break;
    case 16:
        menu_grey();
        // Paired with hit_resume_all in the kMenuHelp state; leaving the help without it would
        // keep the hit areas suspended.
        hit_suspend_all();
        faq_topic_open(kHelpTopic);
        title_menu_state = kMenuHelp;
        break;
    default:
        break;
    }
}

// Reads the question's window directly: the item with value1 0 is yes, any other is no, and the
// cancel key counts as no. Without a key press or a hovered item the question stays open.
void quit_question() {
    if (key_trg & KEY_CANCEL) {
        yesno_close();
        back_to_menu();
        return;
    }
    const HIT_DATA* it = yesno_window ? hit_current_item(yesno_window->hit) : nullptr;
    if (!it || !(key_trg & KEY_CONFIRM)) return;
    const bool yes = it->value1 == 0; // the window's items go with it
    yesno_close();
    if (yes) {
        etc_quit_flag = 1; // the menu stays greyed while the program ends
        return;
    }
    title_menu_state = kMenuInput;
    back_to_menu();
}

} // namespace

void title_menu() {
    switch (title_menu_state) {
    case kMenuStart:
        title_menu_state = kMenuInput;
        break;
    case kMenuInput: {
        WAKU_WINDOW* w = menu_window();
        const HIT_DATA* it = w ? hit_current_item(w->hit) : nullptr;
        // A click counts only on a hovered item while the window's hit area is enabled. The item
        // is tested first, because it is null when there is no window to look into.
        if (it && w->hit->enabled && (key_trg & KEY_CONFIRM)) choose(it->value1);
        break;
    }
    case kMenuQuitAsk:
        quit_question();
        break;
    case kMenuNewGame:
        open_name_entry();
        break;
    case kMenuName:
        if (name_input_state() == kNameRunning) name_input_update();
        // The state is read again after the update, so a name accepted or cancelled in this call
        // is acted on at once.
        if (name_input_state() == kNameAccepted) title_menu_state = kMenuDifficulty;
        if (name_input_state() == kNameCancelled) back_to_menu();
        break;
    case kMenuDifficulty:
        tw.difficulty = kDefaultDifficulty;
        // Without the hard list the default of 3 set just above stands, and the flow goes straight
        // to the slots.
        if (tw.hard) {
            title_difficulty_list();
            title_menu_state = kMenuDifficultyRun;
        } else {
            title_menu_state = kMenuSaveSlot;
        }
        break;
    case kMenuDifficultyRun: {
        const int32_t d = title_difficulty_confirm();
        // 0 means still choosing. A positive value is the difficulty itself, so 6 is stored as 6;
        // a cancel gives up the new game and returns to the menu, not to the name.
        if (d > 0) {
            tw.difficulty = d;
            title_menu_state = kMenuSaveSlot;
        } else if (d < 0) {
            back_to_menu();
        }
        break;
    }
    case kMenuSaveSlot:
        save_slot_list_redraw(kSlotSave);
        title_menu_state = kMenuSaveSlotRun;
        break;
    case kMenuSaveSlotRun: {
        const int32_t s = save_slot_screen_update();
        // Positive is the picked slot, negative a cancel, and 0 keeps the screen running. After a
        // cancel the name entry resets the difficulty, so it is asked again.
        if (s > 0) {
            tw.slot = s;
            save_menu_slot = s;
            title_menu_state = kMenuCreate;
        } else if (s < 0) {
            save_slot_list_free();
            title_menu_state = kMenuNewGame; // back to the name, which the entry still holds
        }
        break;
    }
    case kMenuCreate:
        // The order matters: the slot is set and bound first, the new game is filled in next, and
        // the write comes last so that it has the finished data.
        save_slot_set(tw.slot);
        save_mode_slot_from_menu();
        save_bind();
        save_new_game(kStartValue, tw.difficulty, tw.name);
        save_slot_write();
        title_result = kTitleGameReady;
        title_menu_state = kMenuInput;
        break;
    case kMenuContinue:
        save_slot_list_redraw(kSlotLoad);
        title_menu_state = kMenuContinueRun;
        break;
    case kMenuContinueRun: {
        const int32_t s = save_slot_screen_update();
        if (s > 0) {
            tw.slot = s;
            title_result = kTitleGameReady; // the slot screen has loaded it
        } else if (s < 0) {
            save_slot_list_free();
            back_to_menu();
        }
        break;
    }
    case kMenuPadConfig:
    case kMenuKeyConfig: {
        const bool pad = title_menu_state == kMenuPadConfig;
        // Both configuration screens return 0 while they run; any other value ends them and frees
        // what they share.
        if ((pad ? title_pad_config_update() : title_key_config_update()) == 0) break;
        title_config_free();
        back_to_menu();
        break;
    }
    case kMenuHelp:
        // Tested before the update, so a finished topic is not updated again.
        if (faq_is_done()) {
            hit_resume_all();
            back_to_menu();
            break;
        }
        faq_topic_update();
        break;
    default:
        break;
    }
}
