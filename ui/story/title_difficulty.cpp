// The difficulty choice a new game offers when QX_HARD.TXT is in the game folder: three difficulties, the hovered
// one's description in the message queue, and a question before the hard ones.
#include <string>

#include "data/save.hpp"
#include "gfx/hit_area.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/story/title.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Offers the difficulties in a small window and is then polled until the player decides.
// title_difficulty_list opens the window and resets the step in tw.ask; title_difficulty_confirm
// is called over and over after it and returns 0 while nothing is decided, -1 on cancel or without
// a window, and otherwise the chosen value. The step goes 0 (choosing), 10 (open the question), 11
// (wait for its answer), and a "no" leads back to 0. The title menu shares the same title_work.
constexpr int32_t kOffered[3] = {3, 4, 6};
// Differs from the -1 that stands for "nothing hovered", so the first poll after opening counts as
// a change and replaces the blank text.
constexpr int32_t kNoHover = -2;
constexpr int32_t kDescriptionLines = 4;

TITLE_WORK& tw = title_work;

// The description of a difficulty: lines 0-3 of message 66 + value (1-5), of message 71 for 6.
std::string description(int32_t value) {
    int32_t id = -1;
    if (value >= 1 && value <= 5) id = 66 + value;
    // 5 also gives 71 (66 + 5), so 5 and 6 share one text; the offered 3, 4 and 6 read messages
    // 69, 70 and 71.
    if (value == 6) id = 71;
    std::string text;
    if (id < 0) return text;
    for (int32_t n = 0; n < kDescriptionLines; n++) {
        if (n > 0) text += "\n";
        text += mes_line_get(id, n);
    }
    return text;
}

void show_description(int32_t value) {
    mes_queue_reset();
    mes_queue_clear_lines();
    mes_queue_prompt_off();
    const std::string text = description(value);
    // With nothing hovered (-1) the text is empty, and the queue stays cleared.
    if (text.empty()) return;
    mes_queue_append(text.c_str());
    mes_queue_commit();
}

bool asks_first(int32_t value) {
    return (value == 4 || value == 6) && save_mode_record_any(save_mode_get()) == 0;
}

} // namespace

void title_difficulty_list() {
    waku_destroy(tw.difficulty_window);
    WAKU_WINDOW* w = waku_create();
    tw.difficulty_window = w;
    tw.hovered = kNoHover;
    tw.ask = 0;
    if (w) {
        waku_layout_grid(w, 20, 1, 3, 0, 0, 8);
        waku_text_alloc(w, 36864);
        waku_set_title(w, "難易度");
        waku_set_pos(w, 412, 64);
        waku_set_priority(w, 174);
        waku_items_begin(w);
        waku_grid_begin(w, nullptr);
        // The item carries the difficulty itself, not its row: the third row hands 6 back as
        // value1.
        for (int32_t i = 0; i < 3; i++) waku_add_item(w, i, kOffered[i], 1, title_difficulty_tbl[kOffered[i]]);
        waku_items_end(w);
        waku_input_on(w);
        waku_show(w);
    }
    mes_queue_setup();
    mes_queue_reset();
    mes_queue_prompt_off();
    mes_queue_append("　　　");
    mes_queue_commit();
}

int32_t title_difficulty_confirm() {
    WAKU_WINDOW* w = tw.difficulty_window;
    if (!w) return -1;
    switch (tw.ask) {
    case 0: {
        if (key_trg & KEY_CANCEL) {
            se_play(SEID_SYS_OK);
            title_difficulty_close();
            return -1;
        }
        const HIT_DATA* it = hit_current_item(w->hit);
        if (it && (key_trg & KEY_CONFIRM)) {
            if (it->value2 == 0) {
                se_play(SEID_SYS_ERR);
                return 0;
            }
            se_play(SEID_SYS_OK);
            // Kept in the shared work because the question is answered in a later call.
            tw.pending = it->value1;
            if (asks_first(tw.pending)) {
                // The list stays on screen behind the question but must not take the same key
                // presses.
                waku_input_off(w);
                tw.ask = 10;
                return 0;
            }
            title_difficulty_close();
            return tw.pending;
        }
        const int32_t hovered = it ? it->value1 : -1;
        if (hovered != tw.hovered) {
            tw.hovered = hovered;
            show_description(hovered);
        }
        return 0;
    }
    case 10:
        yesno_open(tw.pending == 6 ? "とてもマゾい難易度ですが、よろしいですか？"
                                   : "マゾい難易度ですが、よろしいですか？");
        tw.ask = 11;
        return 0;
    case 11: {
        const int yes = yesno_answer();
        // Negative means the question is still unanswered; 0 is a no.
        if (yes < 0) return 0;
        yesno_close();
        if (yes) {
            title_difficulty_close();
            return tw.pending;
        }
        // The list was never closed, so a no only has to give it its input back.
        waku_input_on(w);
        tw.ask = 0;
        return 0;
    }
    default:
        return 0;
    }
}

void title_difficulty_close() {
    if (tw.difficulty_window) {
        waku_hide(tw.difficulty_window);
        waku_destroy(tw.difficulty_window);
    }
    // confirm takes the null pointer as "no list open" and returns -1.
    tw.difficulty_window = nullptr;
    mes_queue_reset();
    mes_queue_close();
}
