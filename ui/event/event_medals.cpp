// The medal collector's commands: the exchange list to choose from, the card of rewards, handing a medal in, and the
// check whether another exchange is possible.
#include <cstdio>
#include <cstring>

#include "castle/kaitori.hpp"
#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/item.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sjis_text.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/waku_window.hpp"

// Shows the medal rewards, hands a medal in and lets the player pick an exchange. The pick runs as
// a wait: its first call fills event_medals with offers and opens the choice, and later calls read
// the keys and start the event that follows. Progress lives in the saved game, and the outcome
// reaches the scripts through the trade flag, event_choice_result and the item name put in the
// name table.
EVENT_MEDALS event_medals;

namespace {

EVENT_RUNNER& R = event_runner;
EVENT_MEDALS& M = event_medals;

constexpr int32_t kTradeFlag = 89;
constexpr int32_t kItemToken = 52; // the name-table entry of "＃アイテム＃"
constexpr int32_t kCountPriority = 174, kCountFont = 16, kCountChars = 14;

// Flags are 32-bit words, so flag 89 lies 356 bytes past OFF_EVENT_FLAGS.
void flag_put(uint32_t value) {
    if (sys_para) plat::wr_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * kTradeFlag, value);
}

uint32_t world_u32(uint32_t off) {
    return sys_para ? plat::rd_u32(sys_para, off) : 0;
}

// With the mode word set, each place has its own byte; otherwise places fill in order, so a
// counter of 3 means places 0, 1 and 2.
bool cell_filled(int32_t k) {
    if (world_u32(SP::OFF_MEDAL_MODE) != 0) return k < kMedalPlaces && sys_para && sys_para[SP::OFF_MEDAL_CELLS + k];
    return static_cast<uint32_t>(k) < world_u32(SP::OFF_MEDAL_COUNTER);
}

void item_token(int32_t item) {
    if (char* entry = mes_name_table(kItemToken)) text_copy_cut(entry, kMesNameSize, item_name(item));
}

} // namespace

void event_medal_exchange() {
    const uint8_t* list = list_data_find(kMedalExchangeList);
    M.count = 0;
    for (int32_t i = 0; i < list_data_count(list) && M.count < kEventMedalOffers; i++) {
        const int32_t id = list_data_id(list, i);
        // Items the bag cannot take leave no gap: items and choices grow together, so a row's
        // index finds its item in M.items.
        if (!bag_can_add(id)) continue;
        M.items[M.count] = id;
        text_copy_cut(R.choices[M.count], kEventChoiceSize, item_name(id));
        M.count++;
    }
    R.choice_count = M.count;
    event_choice_open();
}

void event_medal_count() {
    // Closing first keeps a second call from losing the pointer to a window still open.
    event_medal_count_close();
    const uint8_t* list = list_data_find(kMedalRewardList);
    const int32_t rows = list_data_count(list);
    WAKU_WINDOW* w = waku_create();
    M.count_window = w;
    if (!w) return;
    waku_layout_text(w, kCountFont, kCountChars, rows);
    // An empty list still allocates room for one row.
    waku_text_alloc(w, (rows > 0 ? rows : 1) * 576);
    waku_text_reset(w);
    waku_set_pos(w, 1024, 16);
    waku_set_priority(w, kCountPriority);
    for (int32_t k = 0; k < rows; k++) {
        char line[kEventChoiceSize * 2] = "";
        sjis_cat_num2(line, k + 1);
        text_copy_cut(line + std::strlen(line), sizeof(line) - std::strlen(line), item_name(list_data_id(list, k)));
        // The colour of a filled row would otherwise carry over to the rows after it.
        waku_text_color_reset();
        if (cell_filled(k)) waku_text_color_pct(100, 100, 75);
        waku_print_color(w, 8, 8 + kCountFont * k, line);
    }
    waku_text_color_reset();
    waku_show(w);
}

void event_medal_count_close() {
    if (!M.count_window) return;
    waku_hide(M.count_window);
    waku_destroy(M.count_window);
    M.count_window = nullptr;
}

// --- executors ---

void event_exec_medal_sel(int32_t) {
    R.line++;
    // Kind 31 is event_wait_medal_sel in the wait table.
    event_wait_begin(31);
}

void event_exec_medal_list(int32_t code) {
    if (code == kEvMedaruListOn)
        event_medal_count();
    else
        event_medal_count_close();
    R.line++;
}

// A medal handed in: the reward of its place into the bag, the hand-in event after this one.
void event_exec_medal_chk(int32_t) {
    // Cleared first, so each path that hands nothing in leaves the flag at 0.
    flag_put(0);
    if (sys_para && medal_can_add()) {
        // Taken before medal_add: a counter of 3 asks for the reward of place 3, the first one not
        // yet filled. In the other mode -1 is passed, as no single counter names the place.
        const int32_t place =
            world_u32(SP::OFF_MEDAL_MODE) != 0 ? -1 : static_cast<int32_t>(world_u32(SP::OFF_MEDAL_COUNTER));
        const int32_t item = medal_reward_item(place);
        // Set even if the bag cannot take the reward; then no medal is added, the flag stays 0 and
        // no event is queued.
        event_choice_result = 1;
        if (bag_can_add(item)) {
            medal_add();
            // The item goes into the bag only when kaitori_sell_on_grant has not dealt with it.
            if (!kaitori_sell_on_grant(item)) bag_add(item);
            item_token(item);
            flag_put(1);
            event_queue_push(kEventMedalHandedIn);
        }
    }
    R.line++;
}

void event_exec_medal_chk2(int32_t) {
    flag_put(medal_exchange_ok() ? 1 : 0);
    R.line++;
}

// The exchange: the items the bag can take; cancel refuses, a choice asks for the confirmation.
int32_t event_wait_medal_sel() {
    // The opening call returns before any key is looked at, so the press that led here cannot also
    // choose.
    if (R.wait_sub == 0) {
        event_medal_exchange();
        R.wait_sub = 10;
        return 0;
    }
    // Cancel refuses; so does a list with nothing the bag can take, since there is nothing to choose.
    if ((key_trg & KEY_CANCEL) || M.count == 0) {
        se_play(SEID_SYS_OK);
        event_choice_close();
        event_choice_state = 0;
        R.vsel_on = 0;
        event_choice_result = 0;
        event_start(kEventMedalEnd);
        return 1;
    }
    const HIT_DATA* item = choice_window && (key_trg & KEY_CONFIRM) ? hit_current_item(choice_window->hit) : nullptr;
    // Without a confirm on a row whose value2 is set, the wait goes on.
    if (!item || item->value2 == 0) return 0;
    const int32_t i = item->value1;
    se_play(SEID_SYS_OK);
    event_choice_close();
    // An index outside the offers gives item 0 instead of reading past the list.
    M.chosen = i >= 0 && i < M.count ? M.items[i] : 0;
    // The name is in place before the confirmation event starts, ready for its text.
    item_token(M.chosen);
    event_choice_result = 0;
    event_start(kEventMedalConfirm);
    return 1;
}
