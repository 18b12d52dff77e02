// The message queue: system, battle and classic-layout story texts fed one after another into the message window.
// A caller appends to the pending slot and commits it; each frame the queue types the next message below the
// earlier ones, waits for confirm with the wait icon and a click, and reports when all have been read.
#pragma once
#include <cstdint>

constexpr int32_t kMesQueueSlots = 256;
constexpr int32_t kMesQueueSlotSize = 320; // 319 bytes of text and the zero byte

// States of the queue.
enum MesQueueState : int32_t {
    kQueueIdle = 0,
    kQueueTyping = 1,
    kQueueWaiting = 2,
    kQueueConfirmed = 3,
    kQueueBetween = 4,
    kQueuePaused = 5,
};

struct MES_QUEUE {
    char slots[kMesQueueSlots][kMesQueueSlotSize];
    int32_t count; // slots 0 .. count - 1 are committed; slot count is the pending one
    int32_t next;  // the next committed slot to show
    int32_t state;
    int32_t prompt;      // the wait icon while waiting, and the confirm sound
    int32_t wait_last;   // the last message waits for confirm too
    int32_t instant;     // each message shows whole at once
    int32_t forced;      // counts as one confirm
    int32_t window_type; // -1 or 2: the placement applied last
};
extern MES_QUEUE mes_queue;

void mes_queue_init();
void mes_queue_reset();
void mes_queue_setup();
int32_t mes_queue_place_classic();
void mes_queue_place_title();
void mes_queue_keep_rows_4();
void mes_queue_append(const char* text);
void mes_queue_commit();
const char* mes_queue_slot(int32_t i);
// 1 in the frame in which the queue finishes, else 0.
int32_t mes_queue_update();
int32_t mes_queue_done();
void mes_queue_prompt_on();
void mes_queue_prompt_off();
void mes_queue_last_nowait();
void mes_queue_instant();
void mes_queue_advance();
void mes_queue_open_window();
void mes_queue_resume();
void mes_queue_close();
void mes_queue_close_all();
void mes_queue_clear_lines();
void mes_queue_icon_off();
