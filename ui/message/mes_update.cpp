// The message window's frame: running pauses, the typing timer, flushing a page at once, the completion count
// and the wait icon, and the four buttons with their keys.
#include <algorithm>

#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "ui/message/mes_shared.hpp"
#include "ui/message/mes_window.hpp"

namespace {

// Runs one frame of the window in mes_window_cur: a running pause ends the frame early, otherwise
// the timers advance, text is typed or flushed, and then buttons and keys choose the mode. A mode
// chosen there therefore reaches the typing in the next frame.
constexpr int32_t kCompleteMax = 20;
constexpr int32_t kFlushMax = 512;
constexpr uint32_t kKeyVoice = 0x40000, kKeySkipToggle = 0x400000, kKeyAutoToggle = 0x800000;

bool inside(const MES_RECT& r, int32_t x0, int32_t y0) {
    return mouse_x >= x0 + r.x && mouse_x < x0 + r.x + r.w && mouse_y >= y0 + r.y && mouse_y < y0 + r.y + r.h;
}

} // namespace

int32_t mes_button_at_mouse() {
    const MES_WINDOW* w = mes_window_cur;
    if (!w || w->no_buttons) return -1;
    // Goes backwards, so where buttons overlap the one with the higher index wins.
    for (int32_t i = kMesButtonCount - 1; i >= 0; i--)
        if (inside(w->buttons[i], w->x, w->y)) return i;
    return -1;
}

void mes_window_update() {
    MES_WINDOW* w = mes_window_cur;
    if (!w || !w->shown || w->log_open) return;
    const int32_t step = frame_step();
    int32_t advance = w->advance_req;
    // Taken before the pause check, so a request made during a pause is dropped.
    w->advance_req = 0;
    if (w->wait_left > 0) {
        w->wait_left = std::max(0, w->wait_left - step);
        return;
    }
    w->auto_timer += step;
    w->type_timer += step;
    if (w->complete >= 1) {
        if (w->icon_enabled) mes_icon_show();
        if (w->complete < kCompleteMax) w->complete++;
    }

    bool flush = advance != 0;
    if (w->complete == 0) {
        if (w->mode == kMesModeSkip) flush = true;
        // A press on the auto button alone must not flush the text; hovered is still the previous
        // frame's value.
        if (advance) flush = w->hovered != kMesButtonAuto;
    }
    bool changed = false;
    if (w->mode == kMesModeAuto) {
        if (advance) {
            w->mode = kMesModeNormal;
            changed = true;
        }
    } else if (mes_is_instant()) {
        flush = true;
    }

    // At speed 5 a step comes when the timer reaches 80, at speed 10 on each frame that gets here.
    if (w->type_timer >= (10 - mes_get_speed()) * 16) {
        mes_step_char();
        w->type_timer = 0;
    }
    if (w->relay == 2) {
        mes_type_all();
        w->relay = 0;
    }
    // Stops at a pause so that it still runs its time, at the end of the page, or after 512 steps
    // so that the loop must end.
    if (flush) {
        int32_t n = 0;
        do {
            mes_step_char();
            n++;
        } while (w->wait_left == 0 && w->complete == 0 && n < kFlushMax);
    }

    const int32_t hovered = mes_button_at_mouse();
    if (w->mode == kMesModeSkip) {
        if (key_trg & KEY_CONFIRM) {
            w->mode = kMesModeNormal;
            advance = 0;
            changed = true;
        } else if (key_hold & KEY_CANCEL) {
            w->mode = kMesModeNormal;
            changed = true;
        }
    }
    // A log-button press on a complete page leaves mode and hover as they are.
    if (!(hovered == kMesButtonLog && w->complete >= 1 && advance)) {
        if (!(key_trg & KEY_CONFIRM)) {
            if (key_trg & kKeyAutoToggle) {
                w->mode = w->mode == kMesModeAuto ? kMesModeNormal : kMesModeAuto;
                changed = true;
            }
            if (key_trg & kKeySkipToggle) {
                w->mode = w->mode == kMesModeSkip ? kMesModeNormal : kMesModeSkip;
                changed = true;
            }
            if ((key_trg & kKeyVoice) && w->voice[0]) mes_replay_voice();
        } else if (hovered >= 0 && hovered != kMesButtonVoice && w->mode != hovered) {
            // Button numbers double as mode values, which is why the voice button is excluded
            // above.
            w->mode = hovered;
            changed = true;
        }
        if (hovered != w->hovered) {
            w->hovered = hovered;
            changed = true;
        }
    }
    // The voice button's look follows playback, so it is refreshed even when nothing else changed.
    if (changed)
        mes_window_open();
    else
        mes_button_show(w, kMesButtonVoice);
}
