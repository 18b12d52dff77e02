// The choices of the event scripts: SEL leads to another event through the choice table, VSEL runs one case of the
// same script, and the lesson lists of PSEL and CHR_GET_* are answered like VSEL. One choice window at a time; it
// shares its handle with the information pop-up.
#include <cstdio>
#include <cstring>

#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_services.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_choice_table.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/toolkit/info_popup.hpp"
#include "ui/toolkit/waku_window.hpp"

EVENT_CHOICE event_choice;
int32_t event_quest_deliverable = 0;

namespace {

EVENT_RUNNER& R = event_runner;
EVENT_CHOICE& C = event_choice;

constexpr int32_t kChoicePriority = 174;
constexpr int32_t kChoiceYomeEntries = 11;
constexpr int32_t kChoiceBytesPerEntry = 576;
constexpr int32_t kQuestModeFirst = 13, kQuestModeLast = 15;
constexpr int32_t kDeclined = -100;

// The lesson texts by lesson id: the short form, and the "up" form of the codes 219-222.
constexpr const char* kLessonTexts[2][kEventLessonIds] = {
    {"なし",       "ＨＰ",     "ＭＰ",       "ちから", "すばやさ",     "たいりょく", "まもり",
     "かしこさ",   "うん",     "みりょく",   "せんし", "ぶとうか",     "そうりょ",   "まほうつかい",
     "しょうにん", "とうぞく", "あそびにん", "わざ",   "ひっさつわざ", "アイテム"},
    {"なし",
     "ＨＰアップ",
     "ＭＰアップ",
     "ちからアップ",
     "すばやさアップ",
     "たいりょくアップ",
     "まもりアップ",
     "かしこさアップ",
     "うんアップ",
     "みりょくアップ",
     "せんしの　くんれん",
     "ぶとうかの　くんれん",
     "そうりょの　くんれん",
     "まほうつかいの　くんれん",
     "しょうにんの　くんれん",
     "とうぞくの　くんれん",
     "あそびにんの　くんれん",
     "わざの　くんれん",
     "ひっさつわざの　くんれん",
     "アイテムの　くんれん"},
};

int32_t longest_entry() {
    int32_t chars = 0;
    for (int32_t i = 0; i < R.choice_count && i < kEventChoiceMax; i++) {
        const int32_t n = static_cast<int32_t>(std::strlen(R.choices[i]) / 2);
        if (n > chars) chars = n;
    }
    return chars;
}

int32_t cell_chars() {
    return longest_entry() + 2;
}

// A one-column window of the entries at (x, y); item values from `values` (the index when null), all answerable.
void open_window(int32_t font, int32_t x, int32_t y, const int32_t* values, int32_t third) {
    event_choice_close();
    const int32_t rows = R.choice_count;
    WAKU_WINDOW* w = waku_create();
    choice_window = w;
    if (!w) return;
    waku_layout_grid(w, font, 1, rows, 0, 0, cell_chars());
    waku_text_alloc(w, rows * kChoiceBytesPerEntry);
    waku_text_reset(w);
    waku_set_pos(w, x, y);
    waku_set_priority(w, kChoicePriority);
    waku_items_begin(w);
    waku_grid_begin(w, nullptr);
    for (int32_t i = 0; i < rows; i++) waku_add_item_ex(w, i, values ? values[i] : i, third, R.choices[i]);
    waku_items_end(w);
    waku_show(w);
    hit_focus(w->hit);
}

// The answered item of the choice window this frame: the confirm on a current item that can be chosen; its value.
bool answered(int32_t* value) {
    if (!choice_window || !(key_trg & KEY_CONFIRM)) return false;
    const HIT_DATA* item = hit_current_item(choice_window->hit);
    if (!item || item->value2 == 0) return false;
    *value = item->value1;
    return true;
}

// The answer to the open choice window this frame, the window then closed; false while there is none. A window that
// is gone (the pool had none) ends the choice.
bool take_answer(int32_t* value) {
    if (!choice_window) {
        event_choice_state = 0;
        return false;
    }
    if (!answered(value)) return false;
    se_play(SEID_SYS_OK);
    event_choice_close();
    event_choice_state = 0;
    return true;
}

void flag_set(int32_t flag) {
    if (sys_para && flag > 0 && flag < kEventFlags) plat::wr_u32(sys_para, SP::OFF_EVENT_FLAGS + 4 * flag, 1);
}

// The choice window of SEL, or none when there is nothing to choose: then the script goes on at once.
void sel_begin() {
    event_choice_state = 1;
    event_choice_build();
    if (!choice_window) event_choice_state = 0;
}

// The medal exchange's confirmation: the first answer trades three medals for the chosen item.
void medal_trade(int32_t answer) {
    event_choice_result = answer;
    if (answer != 0) return;
    if (bag_can_add(event_medals.chosen)) {
        medal_add();
        bag_add(event_medals.chosen);
    }
    event_choice_result = 1;
    event_start(medal_exchange_ok() ? kEventMedalNext : kEventMedalLast);
}

} // namespace

void event_choice_build() {
    C.next_count = 0;
    if (const EVENT_CHOICE_ROW* row = event_choice_find(R.event)) {
        for (int32_t i = 0; i < kEventChoiceRowEntries && row->entries[i].next >= 0; i++) {
            C.next_count = i + 1;
            if (!row->entries[i].text[0]) continue;
            std::snprintf(R.choices[i], kEventChoiceSize, "%s", row->entries[i].text);
            if (R.choice_count <= i) R.choice_count = i + 1; // the table alone may make the entries
        }
    }
    if (R.choice_count > kEventChoiceMax) R.choice_count = kEventChoiceMax;
    if (R.choice_count <= 0) {
        event_choice_close();
        return;
    }
    open_window(20, (1024 - cell_chars() * 20) / 2 - 20, (576 - R.choice_count * 20) / 2, nullptr, 0);
}

void event_choice_open() {
    if (R.choice_count <= 0) {
        event_choice_close();
        return;
    }
    open_window(26, (1280 - cell_chars() * 26) / 2 - 26, (720 - R.choice_count * 26) / 2, nullptr, 0);
}

void event_choice_close() {
    if (!choice_window) return;
    waku_hide(choice_window);
    waku_destroy(choice_window);
    choice_window = nullptr;
}

void event_set_choice_mode(int32_t mode) {
    event_choice_mode = mode;
    event_choice_result = 0;
}

void event_skill_learn(int32_t kind, int32_t code) {
    const uint32_t word = sys_para ? plat::rd_u32(sys_para, SP::OFF_LESSON) : 0;
    int32_t first = 0, last = -1;
    if (word == 1) first = 1, last = 9;
    if (word == 2) first = 10, last = 16;
    if (word == 4) first = last = 18;
    if (word == 5) first = last = 19;
    const int32_t table = code >= kEvPselRnd2 && code <= kEvPselLast ? 1 : 0;
    R.choice_count = 0;
    for (int32_t id = first; id <= last; id++) {
        std::snprintf(R.choices[R.choice_count], kEventChoiceSize, "%s", kLessonTexts[table][id]);
        C.lessons[R.choice_count++] = id;
    }
    C.lesson_kind = kind;
}

// --- executors ---

void event_exec_sel(int32_t) {
    R.vsel_on = 0;
    R.choice_event = R.event;
    R.line++;
    sel_begin();
}

void event_exec_sel_loop(int32_t) {
    event_choice_close();
    R.event = R.choice_event;
    R.line = R.vsel_line + 1;
    sel_begin();
}

void event_exec_ken_make(int32_t) {
    R.choice_event = R.event;
    R.line++;
    sel_begin();
}

void event_exec_yome_sel(int32_t) {
    mes_queue_setup();
    for (int32_t slot = 0; slot < 4; slot++) event_pic_hide(event_pics.pic[slot]);
    R.choice_count = kChoiceYomeEntries;
    R.choice_event = R.event;
    // The choice table answers every entry of the wife's choice; without its row the script goes on instead of
    // asking again from its first line for ever.
    R.line = event_choice_find(R.event) ? 0 : R.line + 1;
    sel_begin();
}

void event_exec_vsel(int32_t) {
    R.vsel_case = -1;
    event_choice_result = -1;
    R.vsel_on = 0;
    R.choice_event = R.event;
    R.line++;
    event_choice_state = 2;
    event_choice_open();
    if (!choice_window) event_choice_state = 0;
}

void event_exec_vsel_loop(int32_t) {
    event_choice_close();
    R.line = R.vsel_line + 1;
    R.event = R.choice_event;
    R.vsel_case = -1;
    event_choice_result = -1;
    event_choice_state = 2;
    event_choice_open();
    if (!choice_window) event_choice_state = 0;
}

// PSEL and CHR_GET_*: the lesson list built with the line; an empty list asks nothing.
void event_exec_lessons(int32_t code) {
    R.line++;
    if (R.choice_count <= 0) return;
    event_choice_state = code == kEvChrGetHisatu || code == kEvChrGetItem ? 5 : 4;
    // Centred on a grid of 62 x 36 characters; a long list stands a row higher.
    const int32_t rows = R.choice_count;
    const int32_t y = (36 - rows) * 20 / 2 - (rows >= 12 ? 20 : 0);
    open_window(20, (62 - cell_chars()) * 20 / 2, y, C.lessons, C.lesson_kind);
    if (!choice_window) event_choice_state = 0;
}

// --- the answers, once a frame while a choice is open ---

void event_choice_step_sel() {
    int32_t answer = 0;
    if (!take_answer(&answer)) return;
    const EVENT_CHOICE_ROW* row = event_choice_find(R.event);
    if (!row || answer < 0 || answer >= C.next_count) return; // no follow-up: the script goes on after the choice
    const EVENT_CHOICE_ENTRY& e = row->entries[answer];
    flag_set(e.flag);
    if (e.next > 0)
        event_start(e.next);
    else
        R.suspended = 1;
}

void event_choice_step_vsel() {
    int32_t answer = 0;
    if (!take_answer(&answer)) return;
    R.vsel_on = 1;
    R.vsel_value = answer;
    if (event_choice_mode >= kQuestModeFirst && event_choice_mode <= kQuestModeLast) {
        // A quest's question: answer 1 is the yes the quest board reads; any other answer declines, and when the
        // quest can be completed now the quest's own event takes over from the script.
        event_choice_result = answer == 1 ? 1 : kDeclined;
        if (answer != 1 && event_quest_deliverable) {
            R.vsel_on = 0;
            R.vsel_value = 0;
            const int32_t next = sys_para ? plat::rd_i32(sys_para, SP::OFF_QUEST_EVENT) : 0;
            if (next > 0) event_start(next);
        }
        return;
    }
    if (R.choice_event == kEventMedalConfirm) return medal_trade(answer);
    event_choice_result = answer;
}

// The lesson lists: the chosen lesson becomes the PSEL result, and the script goes on.
void event_choice_step_lesson() {
    int32_t lesson = 0;
    if (!take_answer(&lesson)) return;
    R.psel_result = lesson;
    event_choice_result = lesson;
}
