// The screen commands: the talk freeze, the fades to and from black, and the marks that hold the next text.
#include "gfx/fade.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"

namespace {

EVENT_RUNNER& R = event_runner;

} // namespace

void event_exec_talk_set(int32_t) {
    R.talk = 1;
    R.line++;
}

void event_exec_fade_set(int32_t) {
    R.fade_set = 1;
    R.line++;
}

// TALKIN, FADEIN, FADEOUT, FADEOUT_END, FADEOUT_BK: the loop stops past the command and the runner's tail acts by
// its code: it starts the fade, shows the following line, or ends the event or clears the scene after the fade.
void event_exec_stop(int32_t) {
    R.line++;
    R.result = 1;
}

void event_exec_talk_out(int32_t code) {
    fade_freeze_screen();
    event_exec_stop(code);
}

void event_exec_fade_clr(int32_t) {
    fade_clear();
    R.line++;
}
