// The player phase's three questions: end the turn, advance, give up (every unit leaves the field). The first two
// are asked only while their setting is on.
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "data/chr_para_layout.hpp"
#include "data/field/unit_hold.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "gfx/hit_area.hpp"
#include "platform/bytes.hpp"
#include "shell/common/sys_save.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/input/key_words.hpp"
#include "ui/toolkit/waku_window.hpp"
#include "ui/toolkit/yesno.hpp"

namespace {

// Takes one question from asking to its consequence, with btl_phase_step as the position and
// btl_player_state telling which question it is. The answer, or a setting that reads 0, leads to
// kYes; a refusal leads to kNo and back to input. Ending the turn and advancing then change
// btl_phase, while giving up alternates between kYes and kLeaving, one unit per round, and leaves
// through kDone once nobody is deployed.
enum Step : int32_t { kAsk = 0, kAnswer = 1, kYes = 20, kLeaving = 21, kDone = 100, kNo = 1000 };

struct Question {
    const char* text;
    uint32_t setting; // 0: always asked
};
const Question& question() {
    static const Question end_turn{"ターンを終了してよろしいですか？", OFF_SYS_SAVE_OPT_TURN_END_CONFIRM};
    static const Question advance{"前進してよろしいですか？", OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM};
    static const Question give_up{"ギブアップして全員撤退してよろしいですか？（回復ペナルティを受けます）", 0};
    return btl_player_state == kPlayerEndTurn ? end_turn : btl_player_state == kPlayerAdvance ? advance : give_up;
}

void ask() {
    const Question& q = question();
    if (q.setting != 0 && plat::rd_u32(sys_save, q.setting) == 0) {
        btl_phase_step = kYes;
        return;
    }
    hit_suspend_all();
    yesno_open(q.text);
    btl_phase_step = kAnswer;
}

void answer() {
    // Negative while the window still waits, 0 for no, anything else for yes.
    const int yes = yesno_answer();
    if (yes < 0) return;
    yesno_close();
    if (hit_suspended) hit_resume_all();
    btl_phase_step = yes ? kYes : kNo;
}

// The first deployed unit fades out and leaves the field; the next frame the next one, until none is left.
void leave_next() {
    // The count is read afresh each round and entry 0 is taken, which relies on btl_leave_end
    // having removed the previous unit: three units give counts of 3, 2, 1 and then 0.
    if (unit_list_count(deploy_list) == 0) {
        btl_phase_step = kDone;
        // With nobody deployed, a running stage counts as failed and goes to its result. Outside a
        // stage the check gives 0, the phase stays, and kDone hands the field back.
        if (btl_mission_check() != 0) btl_phase = kPhaseResultPrep;
        return;
    }
    btl_leave_begin(unit_list_id(deploy_list, 0));
    btl_phase_step = kLeaving;
}
void left() {
    if (!btl_eff_idle()) return;
    btl_leave_end();
    btl_phase_step = kYes;
}

void yes() {
    chr_hold_clear();
    if (btl_player_state == kPlayerEndTurn) {
        // Relies on being in phase 0, from which one step up is kPhasePlayerEnd.
        btl_phase++;
    } else if (btl_player_state == kPlayerAdvance) {
        btl_advance_count = 1;
        btl_phase = kPhaseWalkPrep;
    } else {
        leave_next();
    }
}

} // namespace

void btl_player_confirm() {
    switch (btl_phase_step) {
    case kAsk:
        ask();
        break;
    case kAnswer:
        answer();
        break;
    case kYes:
        yes();
        break;
    case kLeaving:
        left();
        break;
    case kDone:
        btl_phase_step = 0;
        btl_player_state = kPlayerRestore;
        break;
    default:
        btl_phase_step = 0;
        btl_player_state = kPlayerInput;
        btl_field_restore();
        break;
    }
}
