/*
 * Plays a queue of story events as a state machine stepped by event_run. event_request replaces
 * the queue with one id, event_queue_push appends to it, and event_begin must then start the first
 * event before event_run is called. Each step either advances the current event, waits for its
 * text, counts down to a save or finishes. All of them share event_queue and move the game on
 * through ingame_state.
 */
#include "ui/event/event_driver.hpp"

#include "castle/castle_services.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/texture_pool.hpp"
#include "platform/bytes.hpp"
#include "shell/common/log.hpp"
#include "shell/main/ingame.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/message/mes_queue.hpp"

EVENT_QUEUE event_queue;

namespace {

constexpr int32_t kReturnMode = 10;

EVENT_QUEUE& Q = event_queue;

// Finish is assumed until another id is found: with two ids, the first end moves index to 1 and
// starts the second, the next moves it to 2 and leaves kDriveFinish for the following call.
void next_event() {
    Q.index++;
    Q.state = kDriveFinish;
    if (Q.index < Q.count) {
        event_start(Q.ids[Q.index]);
        Q.state = kDriveRun;
    }
}

} // namespace

void event_request(int32_t, int32_t id) {
    ingame_state = kInGameEventRequest;
    Q.state = kDriveRun;
    Q.return_mode = kReturnMode;
    Q.ids[0] = id;
    Q.count = 1;
    Q.index = 0;
    event_skip_flag = 0;
    event_choice_mode = 0;
}

void event_queue_push(int32_t id) {
    if (Q.count >= kEventQueueMax) {
        log_txt_printf("event_queue_push %d : queue of %d full, refused\n", id, kEventQueueMax);
        return;
    }
    Q.ids[Q.count++] = id;
}

void event_begin() {
    mes_queue_reset();
    mes_queue_close_all();
    ingame_state = kInGameEventRun;
    Q.index = 0;
    if (Q.count > 0) {
        event_restart(Q.ids[0]);
        Q.state = kDriveRun;
    } else {
        Q.state = kDriveFinish;
    }
}

void event_run() {
    switch (Q.state) {
    case kDriveRun:
        switch (event_update()) {
        case kEventRunning:
            break;
        case kEventOver:
        case kEventEnd:
            next_event();
            break;
        // This end saves before next_event, so the save is written before the following event
        // starts.
        case kEventTypeHEnd:
            Q.state = kDriveSave;
            break;
        default:
            Q.state = kDriveText;
            break;
        }
        break;
    case kDriveText:
        switch (event_wait_text()) {
        case kWaitTextGoOn:
            Q.state = kDriveRun;
            break;
        case kWaitTextOver:
            next_event();
            break;
        default:
            break;
        }
        break;
    case kDriveFinish:
        if (sys_para) plat::wr_u32(sys_para, SP::OFF_EVENT_END_WORD, 0);
        event_reset();
        // An ending command has put the controller into the ending already.
        if (!event_runner.ending) ingame_state = kInGameEventDone;
        break;
    case kDriveSaveNow:
        save_auto();
        save_system_write();
        next_event();
        break;
    default:
        // Four calls raise 1100 to 1104; the fifth does the save.
        if (Q.state >= kDriveSave && Q.state < kDriveSaveNow) Q.state++;
        break;
    }
}

void event_skip_carry_clear() {
    event_skip_flag = 0;
}

void event_release_textures() {
    if (!shop_tex_loaded) return;
    for (TEX_DATA*& t : shop_tex) {
        tex_release(t);
        t = nullptr;
    }
    shop_tex_loaded = 0;
}

void event_release_surfaces() {
    for (TEX_DATA*& t : kind_tex_cache) {
        if (t) tex_release(t);
        // Cleared so that the cache never holds a released texture.
        t = nullptr;
    }
}
