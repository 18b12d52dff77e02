// The special drop item's tab (50) of the castle screen, and the event mode (64) it hands over to: the item used
// plays the private event of one recruited character who has not had hers, then the field comes back.
#include <cstdio>

#include "castle/drop_item.hpp"
#include "castle/screens/siro_screen.hpp"
#include "castle/screens/siro_tabs.hpp"
#include "data/item.hpp"
#include "data/ui_calls.hpp"
#include "mainscene/main_mode.hpp"
#include "shell/common/random.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

enum DropTabState : int32_t { kAsk = 0, kResting = 5, kAnswer = 10, kFading = 50, kHandOver = 100 };
enum DropEventState : int32_t { kEventEntered = 0, kEventPlay = 10, kEventBack = 100 };
constexpr int32_t kEventPictureIndex = 10;

int32_t tab_state = kAsk;
int32_t event_state = kEventEntered;

void popup(const char* line) {
    info_reset();
    info_set_title("");
    info_add_line(line);
    info_show();
}

} // namespace

void drop_item_init() {
    tab_state = kAsk;
}

void drop_item_term() {
    yesno_close();
    info_close();
}

void drop_item_update() {
    switch (tab_state) {
    case kAsk:
        if (drop_item_used_count() >= kDropPairs) {
            popup("全て使い切ってしまった・・・");
            tab_state = kResting;
        } else if (drop_item_uses_left() > 0 && drop_item_eligible() > 0) {
            char question[256];
            std::snprintf(question, sizeof(question), "%sを使いますか？", item_name(kDropItem));
            yesno_open(question);
            tab_state = kAnswer;
        } else {
            popup("使用しても効果が出ない気がする！！");
            tab_state = kResting;
        }
        break;
    case kAnswer: {
        const int answer = yesno_answer();
        if (answer < 0) break;
        se_play(SEID_SYS_OK);
        yesno_close();
        if (answer == 0) {
            main_mode_request(MAIN_MODE_FIELD);
            tab_state = kResting;
        } else {
            tab_state = kFading;
        }
        break;
    }
    case kFading:
        scene_fade_req2(-1);
        tab_state = kHandOver;
        break;
    case kHandOver:
        siro_term();
        main_mode_request(MAIN_MODE_DROP_EVENT);
        siro_tab = kSiroTabSakaba;
        tab_state = kResting;
        break;
    default:
        break;
    }
}

void drop_item_event_enter() {
    event_state = kEventEntered;
}

void drop_item_event_update() {
    switch (event_state) {
    case kEventEntered:
        event_state = kEventPlay;
        break;
    case kEventPlay: {
        const int32_t n = drop_item_eligible();
        // The tab asked only with someone eligible; should nobody be left, the field comes back without an event.
        if (n > 0) {
            const int32_t slot = drop_item_list[rnd_get() % n];
            drop_item_flag_set(slot, kDropFlagSeen);
            // A character without a replayable event still counts the use; no empty event is played.
            const int32_t event = cg_scene_event_find(slot, kEventPictureIndex);
            if (event > 0) event_request(0, event);
        }
        event_state = kEventBack;
        break;
    }
    case kEventBack:
        main_mode_cur = MAIN_MODE_FIELD;
        comk_build();
        main_mode_request(MAIN_MODE_FIELD);
        scene_fade_req(-1);
        event_state = kEventEntered;
        break;
    default:
        event_state = kEventEntered;
        break;
    }
}
