// The message queue's slots and its per-frame state machine over the message window.
#include "ui/message/mes_queue.hpp"

#include <cstring>

#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/story_services.hpp"

// Feeds texts to the message window one at a time, driven by a call of mes_queue_update per frame.
// mes_queue_append fills slot count, mes_queue_commit raises count, and the update shows slots
// until next catches up with it. The prompt, wait_last and instant settings last until
// mes_queue_init or their own setters change them.
MES_QUEUE mes_queue;

namespace {

MES_QUEUE& q = mes_queue;

bool choice_open() {
    return event_choice_state != 0;
}

void show_next() {
    mes_show_line(q.slots[q.next]);
    q.next++;
    q.state = kQueueTyping;
    if (q.instant) mes_type_all();
}

} // namespace

void mes_queue_init() {
    q.count = q.next = q.state = q.forced = 0;
    q.prompt = 1;
    q.wait_last = 1;
    q.instant = 0;
    // Appending adds to what a slot already holds, so old text must be gone before the slots are
    // filled again.
    for (char* s : q.slots) s[0] = s[1] = '\0';
}

void mes_queue_reset() {
    mes_queue_init();
}

void mes_queue_setup() {
    // Makes mes_queue_place_classic apply its placement even if it was already the current one.
    q.window_type = -1;
    mes_queue_place_classic();
    mes_queue_close();
    mes_queue_reset();
    mes_queue_clear_lines();
}

int32_t mes_queue_place_classic() {
    if (q.window_type == 2) return 0;
    q.window_type = 2;
    mes_type_by_number(2);
    return 1;
}

void mes_queue_place_title() {
    q.window_type = -1;
    mes_type_by_number(-1);
}

void mes_queue_keep_rows_4() {
    mes_keep_rows_4();
}

void mes_queue_append(const char* text) {
    if (q.count >= kMesQueueSlots || !text) return;
    char* slot = q.slots[q.count];
    // Several appends build one message: with 300 bytes in the slot, 19 more fit before the zero
    // byte.
    const size_t used = strnlen(slot, kMesQueueSlotSize - 1);
    // A text that does not fit is cut at a character boundary.
    const size_t n = text_cut_len(text, kMesQueueSlotSize - 1 - used);
    std::memcpy(slot + used, text, n);
    slot[used + n] = '\0';
}

void mes_queue_commit() {
    if (q.count < kMesQueueSlots) q.count++;
}

const char* mes_queue_slot(int32_t i) {
    return i >= 0 && i < kMesQueueSlots ? q.slots[i] : "";
}

int32_t mes_queue_update() {
    switch (q.state) {
    case kQueueIdle:
        if (q.count == 0) return 0;
        mes_window_clear();
        mes_window_open();
        show_next();
        [[fallthrough]];
    case kQueueTyping:
        if (!mes_typing_done()) return 0;
        q.state = kQueueWaiting;
        if (!q.wait_last && q.next >= q.count) return 1;
        if (q.prompt) mes_icon_enable();
        [[fallthrough]];
    case kQueueWaiting:
        // A forced confirm raised during typing is kept until this state is reached.
        if (!(key_trg & KEY_CONFIRM) && !q.forced) return 0;
        if (q.prompt) se_play(SEID_SYS_OK);
        q.forced = 0;
        q.state = kQueueConfirmed;
        mes_icon_disable();
        return q.next >= q.count ? 1 : 0;
    // A confirm in one frame lets the next message start two frames later, after this state and
    // kQueueBetween.
    case kQueueConfirmed:
        q.state = kQueueBetween;
        return 0;
    case kQueuePaused:
        if (choice_open()) return 0;
        q.state = kQueueBetween;
        [[fallthrough]];
    case kQueueBetween:
        if (choice_open()) {
            q.state = kQueuePaused;
            return 0;
        }
        // An exhausted queue rests here, not in idle, so a text committed later follows without
        // clearing the window.
        if (q.next >= q.count) return 0;
        mes_relay_rows();
        show_next();
        return 0;
    default:
        return 0;
    }
}

int32_t mes_queue_done() {
    // Can also be 1 for an empty queue and while the last message still waits for its confirm.
    return mes_typing_done() && q.next >= q.count ? 1 : 0;
}

void mes_queue_prompt_on() {
    q.prompt = 1;
}

void mes_queue_prompt_off() {
    q.prompt = 0;
}

void mes_queue_last_nowait() {
    q.wait_last = 0;
}

void mes_queue_instant() {
    // Messages before the last still wait for a confirm, only without icon and sound.
    q.prompt = 0;
    q.wait_last = 0;
    q.instant = 1;
}

void mes_queue_advance() {
    q.forced = 1;
}

void mes_queue_open_window() {
    mes_window_open();
}

void mes_queue_resume() {
    voice_stop();
    if (q.count > 0) mes_window_open();
}

void mes_queue_close() {
    mes_icon_disable();
    mes_window_close();
}

void mes_queue_close_all() {
    mes_queue_close();
    voice_stop();
}

void mes_queue_clear_lines() {
    mes_window_clear();
}

void mes_queue_icon_off() {
    mes_icon_disable();
}
