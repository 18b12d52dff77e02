// The executor tables. A row names a code (or a wait kind, or a choice state) and what runs it.
#include <array>
#include <cstddef>

#include "ui/event/event_commands.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_runner.hpp"

namespace {

// A row runs every code from `first` to `last`.
struct ExecRow {
    int32_t first, last;
    EventExec exec;
};
struct WaitRow {
    int32_t kind;
    EventWaitStep step;
};
struct ChoiceRow {
    int32_t state;
    EventChoiceStep step;
};

// Codes with no row are passed over: ENDING2 and ENDING3, the commands that only convert their argument at parse
// time (COM_RETRY, the layer marks, MSE, MWCG, MXCG, the section rows) and those with no effect.
constexpr ExecRow kExecRows[] = {
    // The flow.
    {kEvMesAdd, kEvMesAdd, event_exec_mes_add},
    {kEvCall, kEvCall, event_exec_call},
    // Pictures and the screen.
    {kEvBg, kEvBg, event_exec_bg},
    {kEvBgOff, kEvBgOff, event_exec_bg_off},
    {kEvXcg, kEvXcg, event_exec_xcg},
    {kEvWcg, kEvWcgs, event_exec_wcg},
    {kEvWfl, kEvWfl, event_exec_white},
    {kEvWhiteIn, kEvWhiteOut, event_exec_white},
    {kEvStm, kEvStr, event_exec_stand},
    {kEvStmOff, kEvStrOff, event_exec_pic_off},
    {kEvStzOff, kEvStzOff, event_exec_stand_all_off},
    {kEvFigureFirst, kEvFigureOnLast, event_exec_figure},
    {kEvFigureOffFirst, kEvSdzOff, event_exec_figure_off},
    {kEvDethFirst, kEvFigureLast, event_exec_figure_fade},
    {kEvCg0, kEvCg3, event_exec_cg},
    {kEvCg0Off, kEvCg3Off, event_exec_pic_off},
    {kEvCgClr, kEvCgClr, event_exec_cg_clr},
    {kEvTalkSet, kEvTalkSet, event_exec_talk_set},
    {kEvTalkIn, kEvTalkIn, event_exec_stop},
    {kEvTalkOut, kEvTalkOut, event_exec_talk_out},
    {kEvFadeSet, kEvFadeSet, event_exec_fade_set},
    {kEvFadeIn, kEvFadeOutEnd, event_exec_stop},
    {kEvFadeClr, kEvFadeClr, event_exec_fade_clr},
    {kEvCgAinFirst, kEvCgAinLast, event_exec_cg_ain},
    {kEvCgAoutFirst, kEvCgAoutLast, event_exec_cg_aout},
    {kEvAlphaSet, kEvAlphaSet, event_exec_alpha_set},
    {kEvAlphaIn, kEvAlphaOut, event_exec_alpha_fade},
    {kEvSideFirst, kEvSideOnLast, event_exec_side},
    {kEvSideOffFirst, kEvSideOffLast, event_exec_side_off},
    {kEvSideInFirst, kEvSideInLast, event_exec_side},
    {kEvSideOutFirst, kEvSideLast, event_exec_side_off},
    // Music, sounds, the window and leaving the event.
    {kEvEnding1, kEvEnding1, event_exec_ending},
    {kEvJtbEnding1, kEvJtbEnding1, event_exec_ending},
    {kEvJtcEnding1, kEvJtcEnding1, event_exec_ending},
    {kEvBgm, kEvBgm, event_exec_bgm},
    {kEvBgmOff, kEvBgmOff, event_exec_bgm_off},
    {kEvBgmFadeIn, kEvBgmFadeIn, event_exec_bgm},
    {kEvBgmFadeOut, kEvBgmFadeOut, event_exec_bgm_fade_out},
    {kEvBgmReplay, kEvBgmReplay, event_exec_bgm_replay},
    {kEvWorldBgm, kEvWorldBgm, event_exec_world_bgm},
    {kEvAutostopOff, kEvAutostopOn, event_exec_bgm_autostop},
    {kEvSe, kEvSeMati, event_exec_se},
    {kEvTypeOp, kEvTypeKv, event_exec_window_type},
    {kEvDraw, kEvDraw, event_exec_draw},
    {kEvMesOff, kEvMesOff, event_exec_mes_clear},
    {kEvMesClr, kEvMesClr, event_exec_mes_clear},
    {kEvTitleGo, kEvTitleGo, event_exec_title_go},
    {kEvWait, kEvWait, event_exec_wait},
    {kEvEvtChkEnd, kEvEvtChkEnd, event_exec_evt_chk_end},
    // Choices and medals.
    {kEvSel, kEvSel, event_exec_sel},
    {kEvSelLoop, kEvSelLoop, event_exec_sel_loop},
    {kEvYomeSel, kEvYomeSel, event_exec_yome_sel},
    {kEvKenMake, kEvKenMake, event_exec_ken_make},
    {kEvChrGetHisatu, kEvChrGetItem, event_exec_lessons},
    {kEvPselFirst, kEvPselLast, event_exec_lessons},
    {kEvVsel, kEvVsel, event_exec_vsel},
    {kEvVselLoop, kEvVselLoop, event_exec_vsel_loop},
    {kEvMedaruChk, kEvMedaruChk, event_exec_medal_chk},
    {kEvMedaruChk2, kEvMedaruChk2, event_exec_medal_chk2},
    {kEvMedaruSel, kEvMedaruSel, event_exec_medal_sel},
    {kEvMedaruListOn, kEvMedaruListOff, event_exec_medal_list},
    // The saved game.
    {kEvExt, kEvExt, event_exec_ext},
    {kEvFlagOn, kEvFlagEnd, event_exec_flag},
    {kEvSaveStopOn, kEvSaveStopOff, event_exec_save_stop},
    {kEvItemAdd, kEvItemAdd, event_exec_item_add},
    {kEvWorldMap, kEvWorldMap, event_exec_world_map},
    {kEvMapOpen, kEvMapNew, event_exec_map_byte},
    {kEvBtl, kEvBtlIn, event_exec_btl},
    {kEvNakamaAdd, kEvNakamaFuki, event_exec_nakama_add},
    {kEvPartyIn, kEvPartyOut, event_exec_party},
    {kEvTimeNakama, kEvTimeH, event_exec_time},
    {kEvNameInput, kEvNameInput, event_exec_name_input},
    {kEvGoldAdd, kEvGoldSub, event_exec_gold},
    {kEvTensyoku, kEvTougi, event_exec_pause},
    {kEvEvtItemGet, kEvEvtItemGet, event_exec_evt_item_get},
    // The effect list.
    {kEvMwfl, kEvMwflSpd, event_exec_fx_speed},
    {kEvMclr, kEvMclr, event_exec_fx_clear},
    {kEvMwait, kEvMwait, event_exec_fx_wait},
};

// Kinds 10 and 16 (the tavern and the arena) and 23 and 24 (a shake nothing starts) have nothing that ends them:
// they end on the next frame. Kinds 13-15 and 17-22 end at the next confirm; kind 12 too, closing a notice.
constexpr WaitRow kWaitRows[] = {
    {1, event_wait_time},         {2, event_wait_se},          {3, event_wait_xcg},
    {4, event_wait_wcg},          {5, event_wait_wcg},         {6, event_wait_white_away},
    {7, event_wait_white_up},     {8, event_wait_figure_fade}, {9, event_wait_frame},
    {10, event_wait_frame},       {11, event_wait_name_input}, {kEventWaitNotice, event_wait_notice},
    {13, event_wait_confirm},     {14, event_wait_confirm},    {15, event_wait_confirm},
    {16, event_wait_frame},       {17, event_wait_confirm},    {18, event_wait_confirm},
    {19, event_wait_confirm},     {20, event_wait_confirm},    {21, event_wait_confirm},
    {22, event_wait_confirm},     {23, event_wait_frame},      {24, event_wait_frame},
    {25, event_wait_cg_ain},      {26, event_wait_cg_aout},    {27, event_wait_alpha_group},
    {28, event_wait_alpha_group}, {29, event_wait_door},       {30, event_wait_door},
    {31, event_wait_medal_sel},
};

// Choice states 4 and 5, the lesson lists, are answered like VSEL: nothing holds a script for ever.
constexpr ChoiceRow kChoiceRows[] = {
    {1, event_choice_step_sel},
    {2, event_choice_step_vsel},
    {4, event_choice_step_lesson},
    {5, event_choice_step_lesson},
};

constexpr auto kExec = [] {
    std::array<EventExec, kEvCodeCount> t{};
    for (const ExecRow& r : kExecRows)
        for (int32_t c = r.first; c <= r.last; c++) t[static_cast<std::size_t>(c)] = r.exec;
    return t;
}();
constexpr auto kWait = [] {
    std::array<EventWaitStep, kEventWaitKinds> t{};
    for (const WaitRow& r : kWaitRows) t[static_cast<std::size_t>(r.kind)] = r.step;
    return t;
}();
constexpr auto kChoice = [] {
    std::array<EventChoiceStep, kEventChoiceStates> t{};
    for (const ChoiceRow& r : kChoiceRows) t[static_cast<std::size_t>(r.state)] = r.step;
    return t;
}();

EVENT_RUNNER& R = event_runner;

} // namespace

EventExec event_exec_of(int32_t code) {
    return code >= 0 && code < kEvCodeCount ? kExec[static_cast<std::size_t>(code)] : nullptr;
}

EventWaitStep event_wait_of(int32_t kind) {
    return kind >= 0 && kind < kEventWaitKinds ? kWait[static_cast<std::size_t>(kind)] : nullptr;
}

EventChoiceStep event_choice_of(int32_t state) {
    return state >= 0 && state < kEventChoiceStates ? kChoice[static_cast<std::size_t>(state)] : nullptr;
}

// CALL: the called script runs from its first line (its window type examined), and its end comes back to the line
// after the CALL. Each nesting keeps its own way back; past the deepest, the innermost way back is replaced.
void event_exec_call(int32_t) {
    if (R.mes_add < 0) { // a name no script has: nothing to call
        R.line++;
        return;
    }
    if (R.call_depth >= kEventCallDepth) R.call_depth = kEventCallDepth - 1;
    R.calls[R.call_depth++] = {R.event, R.line + 1};
    R.event = R.mes_add;
    R.line = 0;
    event_window_type();
}

// M_ADD: the named event is played after this one.
void event_exec_mes_add(int32_t) {
    if (R.mes_add >= 0) event_queue_push(R.mes_add);
    R.line++;
}
