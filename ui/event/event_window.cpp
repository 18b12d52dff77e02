// The commands on the message window and on the event itself: the window types, clearing and hiding the window,
// pauses, the confirm without new text, and leaving the event for the title or the ending.
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"

namespace {

EVENT_RUNNER& R = event_runner;

bool classic() {
    return mes_name_mode() == kMesNameHang;
}

} // namespace

void event_window_type_apply(int32_t code, bool first_line) {
    switch (code) {
    case kEvTypeOp:
        mes_type_classic();
        R.variant = 0;
        event_op_begin();
        break;
    case kEvTypeOpEnd:
        R.op_state = 2;
        break;
    case kEvTypeI:
    case kEvTypeN:
    case kEvTypeC:
        mes_type_classic();
        R.variant = 0;
        break;
    case kEvTypeR:
        mes_type_classic();
        R.variant = 1;
        break;
    case kEvTypeW: // on a later line it only moves the pictures
        if (first_line)
            mes_type_cgwin();
        else
            R.variant = 1;
        break;
    case kEvTypeH: // on a later line it asks for the save at the event's end
        if (first_line) {
            mes_type_cgwin();
        } else {
            R.type_h = 1;
            R.result = 1;
        }
        break;
    case kEvTypeKv:
        mes_queue_setup();
        R.variant = 0;
        break;
    default:
        break;
    }
}

void event_exec_window_type(int32_t code) {
    R.line++;
    event_window_type_apply(code, false);
}

// MES_OFF also puts the window away, keeping its mode; MES_CLR and CL only clear it.
void event_exec_mes_clear(int32_t code) {
    if (classic()) mes_queue_reset();
    mes_window_clear();
    if (code == kEvMesOff) mes_window_hide_keep();
    R.line++;
}

void event_exec_wait(int32_t) {
    R.line++;
    event_wait_begin(1);
}

// The player confirms without new text; the line after DRAW is passed over.
void event_exec_draw(int32_t) {
    R.line++;
    R.result = 4;
}

void event_exec_title_go(int32_t) {
    scene_req_title();
    R.line++;
}

void event_exec_ending(int32_t) {
    ingame_state = kInGameEnding;
    R.wait = R.wait_sub = 0;
    R.ending = 1;
    R.line++;
    R.result = 1;
}

// The check of the event's end: the event ends here, as after its last line (the controller is never left in a
// state that nothing leaves).
void event_exec_evt_chk_end(int32_t) {
    R.line++;
    R.result = 1;
}
