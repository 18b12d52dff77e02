// The runner's own waits, and the text wait of its driver.
#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_log.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/toolkit/scroll_bar.hpp"

namespace {

EVENT_RUNNER& R = event_runner;

constexpr uint32_t kKeyLog = 0x80000;
constexpr uint32_t kKeyRepeatMark = 0x4000;
constexpr uint32_t kKeySkipHeld = 0x300000;

// Whether the page is read on: confirm, the repeat mark, the skip keys, a suspended event, or an automatic advance.
bool goes_on(bool advance) {
    return (key_trg & KEY_CONFIRM) || (key_rep & kKeyRepeatMark) || (key_hold & kKeySkipHeld) || R.suspended || advance;
}

// A scroll bar's knob is being dragged: the player reaches for the log.
bool bar_dragging() {
    for (const SCROLL_BAR& b : bar_pool)
        if (b.used && b.dragging) return true;
    return false;
}

void hide_for_log() {
    mes_window_close();
    mes_log_open();
    R.hidden = 1;
}

} // namespace

int32_t event_wait_time() {
    R.wait_time -= logic_ticks;
    return R.wait_time <= 0 || (key_trg & KEY_CONFIRM) ? 1 : 0;
}

int32_t event_wait_se() {
    return !se_single || !se_single->used ? 1 : 0;
}

int32_t event_wait_frame() {
    return 1;
}

int32_t event_wait_confirm() {
    return key_trg & KEY_CONFIRM ? 1 : 0;
}

int32_t event_wait_text() {
    if (R.retry) return kWaitTextOver;
    if (R.hidden) {
        mes_log_input();
        if (key_trg & KEY_CANCEL) {
            mes_log_close();
            mes_window_open();
            R.hidden = 0;
        }
        return kWaitTextWait;
    }
    event_skip_flag = mes_is_skipping() ? 1 : 0;
    R.wait_text_frames++;
    // A window put away by the script (MES_OFF) types nothing: its page counts as read, or a confirm after it
    // would never be taken.
    const bool shown = mes_window_cur && mes_window_cur->shown;
    if (shown && !mes_typing_done()) return kWaitTextWait;

    bool advance = false;
    if (mes_is_skipping()) {
        if (key_trg & KEY_CONFIRM) return kWaitTextWait;
        advance = (R.wait_text_frames & 1) == 0;
    } else if (mes_is_auto()) {
        if (key_trg & KEY_CONFIRM) return kWaitTextWait;
        advance = mes_voice_started() ? voice_is_finished() != 0 : mes_auto_elapsed() != 0;
    }
    if (key_trg & KEY_CANCEL) {
        se_play(SEID_SYS_OK);
        mes_window_close();
        R.hidden = 1;
        return kWaitTextWait;
    }
    if ((key_trg & KEY_CONFIRM) && mes_voice_button_hot()) {
        mes_replay_voice();
        return kWaitTextWait;
    }
    if ((key_trg & kKeyLog) || (key_hold & (KEY_WHEEL_UP | KEY_WHEEL_DOWN)) || bar_dragging() ||
        (key_trg & KEY_MBUTTON) || ((key_trg & KEY_CONFIRM) && mes_log_chosen())) {
        hide_for_log();
        return kWaitTextWait;
    }
    if (key_rep & kKeyRepeatMark) {
        mes_request_advance();
        mes_queue_advance();
    }
    if (!goes_on(advance)) return kWaitTextWait;

    R.wait_text_frames = 0;
    if (mes_line_get(R.event, R.line + 1)[0]) {
        R.line++;
        return kWaitTextGoOn;
    }
    return event_call_return() ? kWaitTextGoOn : kWaitTextOver;
}
