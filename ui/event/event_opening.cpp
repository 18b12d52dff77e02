// The opening text: the lines of a TYPE_OP event gathered on a black full-screen window, then shown line by line
// at the pace of their lengths, after which the music falls silent.
#include <cstring>

#include "shell/common/frame_clock.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/toolkit/waku_window.hpp"

// Gathers the opening lines and plays them as a timed sequence. event_op_begin resets the state
// and builds the window, event_op_add_line places each line and notes its width, and
// event_op_update is then called repeatedly until it returns 1. All progress lives in O, and
// event_op_close must follow to free the window.
EVENT_OPENING event_opening;

namespace {

EVENT_OPENING& O = event_opening;

constexpr int32_t kOpW = 1024, kOpH = 576;
constexpr int32_t kOpFont = 20, kOpColumns = 40, kOpRows = 24, kOpLineStep = 24;
constexpr int32_t kOpTextBytes = 345600;
constexpr int32_t kOpPriority = 164;
constexpr int32_t kOpRamp = 128;
constexpr int32_t kOpLastHold = 180;
constexpr int32_t kOpMusicFade = 1440;
constexpr int32_t kOpSpeedCap = 10, kOpConfirmBoost = 1000;

enum OpStep : int32_t {
    kOpPlace = 0,
    kOpLineBegin = 1,
    kOpLineRamp = 2,
    kOpLineHold = 3,
    kOpLastWait = 5,
    kOpFadeAway = 10,
    kOpDone = 100,
};

} // namespace

void event_op_begin() {
    event_op_close();
    // Set after the close, which puts op_state back to 0.
    event_runner.op_state = 1;
    WAKU_WINDOW* w = waku_create();
    O.window = w;
    // Without a window the lines are still counted and timed, so the event runs on.
    if (!w) return;
    waku_set_width(w, kOpW);
    waku_set_height(w, kOpH);
    waku_layout_text(w, kOpFont, kOpColumns, kOpRows);
    waku_text_alloc(w, kOpTextBytes);
    waku_text_reset(w);
    waku_frame_off(w);
    waku_set_picture(w, "CID_KURO");
    waku_canvas_create(w);
    waku_set_pos(w, 0, 0);
    waku_set_priority(w, kOpPriority);
}

void event_op_add_line(const char* line) {
    // The window holds 24 rows; lines past the width list are not shown.
    if (O.lines >= kEventOpLinesMax) return;
    // Two bytes make one full-width character. Ten of them are 200 pixels wide, so the line starts
    // at x = 412.
    const int32_t width = static_cast<int32_t>(std::strlen(line) / 2);
    O.widths[O.lines] = width;
    if (O.window)
        waku_text_put(O.window, (kOpW - width * kOpFont) / 2, O.lines * kOpLineStep, 255, 255, 255, 255, line, kOpFont);
    O.lines++;
}

int32_t event_op_update() {
    // The cap keeps a long frame from jumping the text ahead. A confirm press adds 1000, enough to
    // end a running ramp at once, or the hold of a line of up to 80 characters.
    const int32_t ticks = logic_ticks < kOpSpeedCap ? logic_ticks : kOpSpeedCap;
    const int32_t s = ticks + ((key_trg & KEY_CONFIRM) ? kOpConfirmBoost : 0);
    O.counter += s;
    switch (O.step) {
    case kOpPlace:
        if (O.window) {
            // Moves the whole window down to centre the block: 10 lines give (24 - 10) * 24 / 2 =
            // 168.
            waku_set_pos(O.window, 0, (kOpRows - O.lines) * kOpLineStep / 2);
            waku_show(O.window);
        }
        O.current = 0;
        O.counter = 0;
        O.step = O.lines > 0 ? kOpLineBegin : kOpLastWait;
        break;
    case kOpLineBegin:
        O.ramp = 0;
        O.step = kOpLineRamp;
        break;
    case kOpLineRamp:
        // 4 per tick reaches 128 after 32 ticks; the final fade, at 2 per tick, takes 64.
        O.ramp += 4 * s;
        if (O.ramp >= kOpRamp) {
            O.ramp = kOpRamp;
            // Cleared here so that the hold is counted from the end of the ramp and a press during
            // the ramp does not shorten it.
            O.counter = 0;
            O.step = kOpLineHold;
        }
        break;
    case kOpLineHold:
        // Longer lines stay longer: 10 characters hold for 150 ticks.
        if (O.counter >= O.widths[O.current] * 12 + 30) {
            O.counter = 0;
            O.current++;
            O.step = O.current < O.lines ? kOpLineBegin : kOpLastWait;
        }
        break;
    case kOpLastWait:
        if (O.counter >= kOpLastHold) {
            bgm_fade_down(kOpMusicFade);
            O.ramp = 0;
            O.step = kOpFadeAway;
        }
        break;
    case kOpFadeAway:
        O.ramp += 2 * s;
        if (O.ramp >= kOpRamp) O.step = kOpDone;
        break;
    default:
        return 1;
    }
    return 0;
}

void event_op_close() {
    if (O.window) {
        waku_hide(O.window);
        waku_destroy(O.window);
    }
    // Clears the lines and widths too, so the next opening starts from the first row.
    O = EVENT_OPENING{};
    event_runner.op_state = 0;
}
