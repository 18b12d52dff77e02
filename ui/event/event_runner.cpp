#include "ui/event/event_runner.hpp"

#include <cstdio>
#include <cstring>

#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "gfx/fade.hpp"
#include "platform/text.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_tables.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/ui_services.hpp"

EVENT_RUNNER event_runner = [] {
    EVENT_RUNNER r{};
    r.fade_speed = 30;
    r.alpha_speed = 30;
    r.figure_layout = 3;
    return r;
}();
int32_t event_choice_state = 0;
int32_t event_choice_result = 0;
int32_t event_choice_mode = 0;
uint8_t event_skip_flag = 0;
uint32_t event_sel_kind = 0;
uint32_t event_sel_item = 0;

namespace {

EVENT_RUNNER& R = event_runner;
constexpr uint32_t kSeenBytes = 4096;
constexpr uint32_t kSceneFlagBytes = 4096;

void mark_seen(int32_t id) {
    // The gallery replays scenes with no game bound: nothing is written then.
    if (sys_para && id >= 0 && static_cast<uint32_t>(id) < kSeenBytes) sys_para[SP::OFF_EVENT_SEEN + id] = 1;
}

} // namespace

void event_window_type() {
    // Only a window type is read here: any other first line is converted when the loop runs it, and converting it
    // twice would queue its effect twice.
    const char* first = mes_line_get(R.event, 0);
    const int32_t code = event_line_code(first);
    if (code < kEvTypeOp || code > kEvTypeKv) return;
    event_parse_line(first);
    event_window_type_apply(code, true);
    R.line = 1;
}

namespace {

// The end of the script's text: back to the caller of a CALL (result 0), or the event's end.
int32_t script_end() {
    return event_call_return() ? kEventRunning : kEventEnd;
}

// Shows the line at the next-line index as text, without parsing it.
int32_t show_text() {
    const char* text = mes_line_get(R.event, R.line);
    if (!text[0]) return script_end();
    if (mes_name_mode() == kMesNameHang) {
        mes_queue_append(text);
        mes_queue_commit();
    } else {
        mes_window_clear();
        mes_window_open();
        mes_show_line(text);
        mes_new_row();
    }
    if (R.skip_carry) {
        R.skip_carry = 0;
        mes_skip_on();
    }
    return kEventText;
}

// The fade-out states of FADEOUT_END and FADEOUT_BK; -1 when none is set.
int32_t fade_out_step() {
    switch (R.fade_out) {
    case kFadeOutEnding:
        R.fade_out = kFadeOutEnded;
        mes_window_clear();
        mes_window_close();
        event_op_close();
        event_sprites_hide();
        if (event_call_return()) {
            R.fade_out = 0;
            return kEventRunning;
        }
        return kEventOver;
    case kFadeOutEnded:
        return kEventOver;
    case kFadeOutBlack:
        mes_window_clear();
        mes_window_close();
        event_sprites_hide();
        R.fade_out = 0;
        event_call_return();
        return kEventRunning;
    default:
        return -1;
    }
}

bool stopped() {
    return R.wait || event_choice_state || R.fx_wait || R.result;
}

// Runs lines until one stops the loop; a result to return at once, or -1 when the tail decides.
int32_t line_loop() {
    R.hidden = 0;
    R.music = -1;
    R.result = R.ran = 0;
    for (int32_t n = 0; n < kEventLinesPerFrame; n++) {
        const char* text = mes_line_get(R.event, R.line);
        // Past the script's end the text is over, whatever the sections say.
        const bool past_end = R.line >= mes_line_count(R.event);
        int32_t code = event_line_code(text);
        if (!past_end && event_line_skipped() && !event_is_section_row(code)) {
            R.line++;
            continue;
        }
        code = event_parse_line(text);
        if (event_is_section_row(code)) {
            R.line++;
            continue;
        }
        if (code == kEvText) {
            R.result = 1;
            R.ran = kEvText;
            return -1;
        }
        if (code == kEvEnd) return script_end();
        if (code == kEvExit) {
            R.line++;
            return kEventExitRan;
        }
        const EventExec exec = event_exec_of(code);
        const int32_t event = R.event, line = R.line;
        if (exec) exec(code);
        if (stopped()) {
            if (R.result && !R.ran) R.ran = code;
            return -1;
        }
        // A command with no executor, or one that did nothing, is passed over: the same line never runs twice.
        if (R.event == event && R.line == line) R.line++;
    }
    return kEventRunning; // the frame's lines are used up: go on next frame
}

int32_t tail() {
    if (R.wait || event_choice_state || R.fx_wait) return kEventRunning;
    if (R.op_state == 1) {
        // One collected line a frame; a script that ends while collecting ends there.
        const char* text = mes_line_get(R.event, R.line);
        if (!text[0]) return script_end();
        event_op_add_line(text);
        R.line++;
        return kEventRunning;
    }
    if (R.op_state == 2) {
        if (event_op_update()) R.op_state = 0;
        return kEventRunning;
    }
    if (R.shop) {
        R.shop = 0; // reported once: each later stop would skip a line unseen
        return kEventShop;
    }
    if (R.ran == kEvEvtChkEnd) return kEventOver; // the end check ends the event, never the controller's flow
    switch (R.ran) {
    case kEvFadeOutEnd:
        scene_fade_req2(-1);
        R.fade_out = kFadeOutEnding;
        return kEventRunning;
    case kEvFadeOutBk:
        scene_fade_req2(-1);
        R.fade_out = kFadeOutBlack;
        return kEventRunning;
    case kEvFadeIn:
        scene_fade_req(-1);
        break;
    case kEvFadeOut:
        scene_fade_req2(-1);
        break;
    default:
        break;
    }
    if (R.talk) {
        if (fade_work.frozen_alpha > 0) {
            fade_work.frozen_alpha -= 2 * frame_step();
            if (fade_work.frozen_alpha <= 0) {
                fade_work.frozen_alpha = 0;
                fade_finish();
            }
        } else {
            R.talk = 0;
        }
        return kEventRunning;
    }
    if (R.fade_set) {
        R.fade_set = 0;
        return kEventRunning;
    }
    if (R.type_h && R.call_depth == 0) return kEventTypeHEnd;
    if (R.ending) return kEventEnding;
    if (R.ran == kEvDraw) {
        if (event_parse_line(mes_line_get(R.event, R.line)) != kEvEnd) return kEventText;
        return script_end();
    }
    if (R.ran == kEvBtl || R.ran == kEvBtlIn) return kEventText;
    return show_text();
}

} // namespace

bool event_call_return() {
    if (R.call_depth <= 0) return false;
    const EVENT_CALL c = R.calls[--R.call_depth];
    R.event = c.event;
    R.line = c.line;
    return true;
}

void event_wait_begin(int32_t kind) {
    R.wait = kind;
    R.wait_sub = 0;
    R.wait_timer = 0;
}

int32_t event_fade_progress(int32_t duration) {
    R.wait_timer += frame_step();
    if (duration <= 0) return 255;
    const int64_t p = static_cast<int64_t>(R.wait_timer) * 255 / duration;
    return p > 255 ? 255 : static_cast<int32_t>(p);
}

void event_start(int32_t id) {
    event_op_close();
    mark_seen(id);
    event_fx_clear();
    // Kept across events: the speeds, the wait timer, and the last choice with its entries, so that SEL_LOOP can
    // ask the question of the event that asked it again; the last answer is read after the event by its caller.
    const EVENT_RUNNER kept = R;
    R = EVENT_RUNNER{};
    R.fade_speed = kept.fade_speed;
    R.alpha_speed = kept.alpha_speed;
    R.wait_timer = kept.wait_timer;
    R.choice_event = kept.choice_event;
    R.vsel_line = kept.vsel_line;
    R.choice_count = kept.choice_count;
    std::memcpy(R.choices, kept.choices, sizeof(R.choices));
    R.skip_carry = event_skip_flag;
    R.event = id;
    R.vsel_case = R.psel_case = R.psel_result = -1;
    R.fsel_case = kFselCaseNone;
    R.figure_layout = 3;
    R.wife_row = -1;
    event_choice_state = 0;
    event_step(id);
}

void event_step(int32_t id) {
    mark_seen(id);
    for (const CG_SCENE_EVENT* s = cg_scene_events; s->event >= 0; s++) {
        const uint32_t at = static_cast<uint32_t>(s->group * 16 + s->index);
        if (s->event == id && s->group != 0 && at < kSceneFlagBytes) sys_save[OFF_SYS_SAVE_SCENE_SEEN_SYS + at] = 1;
    }
    event_window_type();
}

void event_restart(int32_t id) {
    event_start(id);
    R.type_h = 0;
    R.music = -1;
    event_sprites_create();
}

void event_reset() {
    event_choice_close();
    event_medal_count_close();
    event_name_dialog_close();
    event_op_close();
    event_fx_clear();
    mes_window_clear();
    mes_window_close();
    event_sprites_free();
    se_stop_single();
    R.call_depth = 0;
    event_choice_state = 0;
    R.vsel_on = R.fsel_on = 0;
    R.vsel_case = R.psel_case = -1;
    R.fsel_case = kFselCaseNone;
    R.wait = R.wait_sub = 0;
    R.op_state = 0;
}

int32_t event_update() {
    if (R.suspended) return kEventOver;
    if (R.fx_wait) {
        if (event_fx_busy()) return kEventRunning;
        R.fx_wait = 0;
    }
    if (R.wait) {
        const EventWaitStep step = event_wait_of(R.wait);
        if (!step || step()) R.wait = R.wait_sub = 0;
        return kEventRunning;
    }
    if (event_choice_state) {
        const EventChoiceStep step = event_choice_of(event_choice_state);
        if (step)
            step();
        else
            event_choice_state = 0;
        return kEventRunning;
    }
    const int32_t fading = fade_out_step();
    if (fading >= 0) return fading;
    const int32_t r = line_loop();
    if (r >= 0) return r;
    return tail();
}

int32_t cg_scene_event_find(int32_t group, int32_t index) {
    for (const CG_SCENE_EVENT* s = cg_scene_events; s->event >= 0; s++)
        if (s->group == group && s->index == index) return s->event;
    return 0;
}

int32_t cg_scene_event_fwd(int32_t group, int32_t index) {
    return cg_scene_event_find(group, index);
}

static_assert(kMesSubstTexts == kMesSubstTokens);

char* mes_subst_text(int32_t n) {
    static char slots[kMesSubstTokens][kMesSubstLen];
    static const bool filled = [] {
        for (int32_t i = 0; i < kMesSubstTokens; i++)
            std::snprintf(slots[i], kMesSubstLen, "%s", plat::cp932_cut(mes_subst_texts[i], kMesSubstLen - 1).c_str());
        return true;
    }();
    (void)filled;
    return n >= 0 && n < kMesSubstTokens ? slots[n] : nullptr;
}
