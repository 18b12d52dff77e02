// The level controls of the character list's rows: pending level-ups raised and lowered by a press and while the
// press is held, and the purchase of the pending levels with its gauge.
#include <algorithm>

#include "data/chr_para_layout.hpp"
#include "data/growth/experience.hpp"
#include "data/growth/level_reports.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "mainscene/equ_win.hpp"
#include "mainscene/game_settings.hpp"
#include "mainscene/go_win/go_win.hpp"
#include "mainscene/main_mode.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_services.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/numbers.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/message/serifu.hpp"
#include "ui/notices/tutorial.hpp"
#include "ui/toolkit/held_icon.hpp"

namespace {

// Turns presses on a row's level parts into pending level-ups, repeats them while the key is held,
// and runs the purchase as a small timed sequence. go_win_level_press begins all three: it picks
// the unit through chr_drag_begin, clears go_win_step and sets go_win_drag_state. From then on
// go_win_level_hold or go_win_level_buy advances one call at a time, reading the unit back from
// chr_drag.chr. Both share go_win_step, as a frame counter in the hold and as the stage in the
// purchase. Each ends by releasing the drag and returning the state to kGoDragIdle.
constexpr int64_t kPendingCap = 1000;
constexpr int32_t kRepeatPlusOne = 1, kRepeatPlusTen = 2, kRepeatMinusOne = 11, kRepeatMinusTen = 12;
constexpr int32_t kBuyTime = 240;
constexpr int32_t kLevelInfoSetting = 60, kLevelInfoFull = 2;

int64_t level_of(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_LEVEL);
}
int64_t pending_of(const uint8_t* u) {
    return plat::rd_i64(u, CHR::OFF_PENDING_LEVELS);
}
void pending_set(uint8_t* u, int64_t v) {
    plat::wr_i64(u, CHR::OFF_PENDING_LEVELS, v);
}
// Whether `add` more pending levels stay under the ceiling (computed wide: the record may hold anything).
bool room_for(const uint8_t* u, int64_t add) {
    // The test is strict, so the callers pass different margins: with add 0 a raise of one may
    // land exactly on SAT_CAP, while with add 10 the sum must stay below it.
    return static_cast<__int128>(level_of(u)) + pending_of(u) + add < SAT_CAP;
}

// Raises past the cap are cut, not refused: 995 pending plus 10 gives 1000.
void raise(uint8_t* u, int64_t add) {
    pending_set(u, std::min(add_clamp64(pending_of(u), add), kPendingCap));
}
// Stops at zero, so lowering 4 by 10 leaves 0.
void lower(uint8_t* u, int64_t sub) {
    pending_set(u, std::max<int64_t>(pending_of(u) - sub, 0));
}

// Only prepares the repeat and plays the sound; the caller applies the first step itself, so a
// short tap still changes the count once.
void hold(uint8_t* u, int32_t state, int32_t repeat) {
    chr_drag_begin(plat::rd_i32(u, CHR::OFF_UNIT_ID));
    se_play(SEID_SYS_OK);
    go_win_drag_state = state;
    go_win_repeat_kind = repeat;
    // Each press waits for the key repeat afresh: a count left by an earlier hold would step at once.
    go_win_step = 0;
}

// Keeps the global and the copy in the save record equal; the global is set even when no record
// exists.
void gauge_set(int64_t v) {
    go_win_level_gauge = v;
    if (sys_para) plat::wr_i64(sys_para, SP::OFF_LEVEL_GAUGE, v);
}

// One step of a held control.
void repeat_step(uint8_t* u) {
    switch (go_win_repeat_kind) {
    case kRepeatPlusOne:
        if (!room_for(u, 0)) break;
        // At the cap the count no longer moves, so the repeat falls silent.
        if (pending_of(u) < kPendingCap) se_play(SEID_SYS_OK);
        raise(u, 1);
        break;
    case kRepeatPlusTen:
        if (!room_for(u, 10)) break;
        se_play(SEID_SYS_OK);
        raise(u, 10);
        break;
    case kRepeatMinusOne:
        if (pending_of(u) != 0) lower(u, 1);
        break;
    case kRepeatMinusTen:
        if (pending_of(u) >= 10) {
            lower(u, 10);
            se_play(SEID_SYS_OK);
        } else {
            // With fewer than ten left the rest is dropped in one step, without a sound.
            pending_set(u, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace

// Returns true when the press was used. Egg units and unknown parts refuse it, as do raises
// without room and lowers with nothing pending.
bool go_win_level_press(uint8_t* u, int32_t part) {
    if (!u || plat::rd_u32(u, CHR::OFF_EGG_MARK) != 0) return false;
    switch (part) {
    case 1:
        if (!room_for(u, 10)) return false;
        hold(u, kGoDragRaise, kRepeatPlusTen);
        raise(u, 10);
        return true;
    case 2:
        if (!room_for(u, 0)) return false;
        hold(u, kGoDragRaise, kRepeatPlusOne);
        raise(u, 1);
        return true;
    case 3:
        if (pending_of(u) == 0) return false;
        hold(u, kGoDragLower, kRepeatMinusTen);
        lower(u, 10);
        return true;
    case 4:
        if (pending_of(u) == 0) return false;
        hold(u, kGoDragLower, kRepeatMinusOne);
        lower(u, 1);
        return true;
    case 5:
        if (!chr_can_buy_level(plat::rd_i32(u, CHR::OFF_UNIT_ID))) {
            se_play(SEID_SYS_ERR);
            // A refused purchase still counts as a used press; it only sounds the error.
            return true;
        }
        se_play(SEID_SYS_OK);
        chr_drag_begin(plat::rd_i32(u, CHR::OFF_UNIT_ID));
        go_win.timer = 0;
        // The last hold or purchase leaves its own value here (a finished purchase leaves 3), and
        // go_win_level_buy must start from stage 0.
        go_win_step = 0;
        go_win_drag_state = kGoDragBuyLevels;
        return true;
    default:
        return false;
    }
}

void go_win_level_hold() {
    uint8_t* u = chr_drag.chr;
    // Letting go of the key ends the hold, and so does losing the unit.
    if (!(key_hold & KEY_CONFIRM) || !u) {
        go_win_repeat_kind = 0;
        chr_drag_release();
        go_win_drag_state = kGoDragIdle;
        return;
    }
    // The first step waits for the key repeat; then one every second frame.
    if (go_win_step == 0) {
        if (!(key_rep & KEY_CONFIRM)) return;
        repeat_step(u);
        go_win_step = 1;
        return;
    }
    if (++go_win_step < 3) return;
    repeat_step(u);
    go_win_step = 1;
}

// Stage 0 clears the gauge, 1 fills it, 2 waits for the message to end and 3 cleans up. The key is
// not read, so releasing it does not cancel.
void go_win_level_buy() {
    uint8_t* u = chr_drag.chr;
    switch (go_win_step) {
    case 0:
        gauge_set(0);
        go_win.timer = 0;
        go_win_step = 1;
        break;
    case 1: {
        go_win.timer += frame_step();
        // At timer 60 of 240 this is 25 percent, so 2000 missing experience shows as 500 on the
        // gauge.
        const int64_t percent = std::min<int64_t>(static_cast<int64_t>(go_win.timer) * 100 / kBuyTime, 100);
        const int64_t missing = u ? chr_exp_missing(u, pending_of(u)) : 0;
        gauge_set(mul_clamp64(missing, percent) / 100);
        if (percent < 100) break;
        // The stage moves on in the same call as the report, so one purchase makes one report.
        go_win_step = 2;
        if (u) chr_level_up_report(u);
        gauge_set(0);
        if (etc_config_value(kLevelInfoSetting) == kLevelInfoFull) se_play_lvup();
        tutorial_suspend();
        sysbar_input_off();
        break;
    }
    case 2:
        if (serifu_active() == 0) go_win_step = 3;
        break;
    default:
        // Undoes the tutorial and system bar stops made when the gauge filled; leaving the
        // sequence before this stage would keep both in force.
        tutorial_resume();
        sysbar_input_on();
        go_win_repeat_kind = 0;
        chr_drag_release();
        go_win_drag_state = kGoDragIdle;
        equ_win_refresh();
        if (go_win_purpose == kGoWinQuestSetup || go_win_purpose == kGoWinMapCapture ||
            go_win_purpose == kGoWinDispatch || go_win_purpose == kGoWinExplore)
            btl_setup_info_refresh();
        if (tutorial_check()) main_fadein_pending = 0;
        break;
    }
}
