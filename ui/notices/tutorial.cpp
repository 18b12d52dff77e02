// The unlock rules in their fixed order, the small machine that waits for the balloon and the confirm key, and
// the notices' texts.
#include "ui/notices/tutorial.hpp"
#include "castle/kaitori.hpp"

#include "battle/scene/btl_scene_services.hpp"
#include "castle/castle_services.hpp"
#include "data/bag.hpp"
#include "data/event_ids.hpp"
#include "data/rules/rule_switches.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/unlocks.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/bonus.hpp"
#include "platform/bytes.hpp"
#include "shell/input/key_words.hpp"
#include "shell/main/scene.hpp"
#include "shell/sound/sound.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/bars/system_bar.hpp"
#include "ui/event/event_driver.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/info_popup.hpp"

int32_t tutorial_state = kTutorialIdle;
int32_t tutorial_notice = 0;
int32_t tutorial_suspended = 0;

namespace {

struct Notice {
    int32_t id;
    // Entries not given are null, and tutorial_show skips them.
    const char* lines[4];
};
// Matched against tutorial_notice by id. An id without an entry adds no lines, which
// tutorial_has_lines lets callers test beforehand.
constexpr Notice kNotices[] = {
    {392, {"画面最下部の『城』ボタンが使用可能になりました"}},
    {393,
     {"部屋配置に商店が加わりました", "画面下の『城』ボタンを押して『部屋作成』を選び、",
      "商店を設置すると武器や防具が売買可能になります。"}},
    {394, {"画面下部の『クエスト』ボタンが使用可能になりました"}},
    {395, {"部屋配置に鍛冶場が加わりました。"}},
    {396, {"部屋作成に分離釜が加わりました。", "分離釜を設置すると、アイテムの装備画面で分離が可能になります。"}},
    {398, {"画面下の『地図』ボタンが使用可能になりました"}},
    {399, {"派遣、探索、融合のコマンドが使用可能になりました。"}},
    {400,
     {"部屋作成に錬金釜が加わりました。",
      "『部屋作成』で錬金釜を設置すると、画面下部の『錬金』ボタンが使用可能になります。"}},
    {401, {"画面下の『城』ボタンの中の『特殊ドロップ』が使用可能になりました"}},
    {404, {"部屋作成に転職祭壇が加わりました。", "転職祭壇を設置すると、転職が選択可能になります。"}},
    {405, {"配合が可能になりました。"}},
    {406, {"部屋作成に新しい部屋が三つ加わりました。"}},
    {495,
     {"武具強化が可能になりました。", "『出撃』画面の『装備』を選択し、武具をドラッグすると、",
      "武具強化をするエリアが右上に出現します。", "そのエリアにドロップすると、武具強化ができます。"}},
};

// Item ids the rules look at.
constexpr int32_t kAlchemyKit = 2277, kAlchemyReward = 2327, kSpecialDrop = 2221, kFirstMap = 2337,
                  kBreedingItem = 2227;
constexpr int32_t kJobAltarKind = 114;
constexpr SE_ID kNoticeSound = SEID_GET_A;

// Reads sys_para unchecked, as owned does, so callers must have ruled out null first;
// tutorial_check and tutorial_intro do.
bool seen(int32_t id) {
    return sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] != 0;
}
bool owned(int32_t item) {
    return sys_para[SP::OFF_ITEM_OBTAINED + static_cast<uint32_t>(item)] != 0;
}

// Plays the message in the balloon; the notice follows when it closes.
int32_t play(int32_t message, int32_t notice) {
    serifu_play_event(message);
    tutorial_notice = notice;
    tutorial_state = kTutorialBalloon;
    hit_suspend_all();
    return 1;
}

// An unlock can change the bars' buttons.
void rebuild_bars() {
    sysbar_build();
    sysbar_input_on();
    comk_build();
}

// The common end of the notice, bonus and companion paths; it undoes the hit_suspend_all made when
// they began.
void finish() {
    tutorial_state = kTutorialIdle;
    hit_resume_all();
    info_close();
    rebuild_bars();
}

} // namespace

void tutorial_reset() {
    tutorial_state = kTutorialIdle;
    tutorial_suspended = 0;
}

// Only tutorial_check looks at this flag, so a balloon or notice already under way still runs to
// its end.
void tutorial_suspend() {
    tutorial_suspended = 1;
}

void tutorial_resume() {
    tutorial_suspended = 0;
}

void tutorial_show() {
    se_play(kNoticeSound);
    info_reset();
    for (const Notice& n : kNotices) {
        if (n.id != tutorial_notice) continue;
        for (const char* line : n.lines)
            if (line) info_add_line(line);
    }
    info_show();
}

bool tutorial_has_lines(int32_t notice) {
    for (const Notice& n : kNotices)
        if (n.id == notice) return true;
    return false;
}

// Ends the machine from outside without waiting for a confirm; the bonus is marked done here as it
// would be after one.
void tutorial_close() {
    tutorial_state = kTutorialIdle;
    info_close();
    bonus_mark_done();
    serifu_close();
}

// The first rule that holds starts its message and returns, so one call starts at most one thing
// and the order decides which. The rest get their turn on later calls, once the machine is idle
// again.
int32_t tutorial_check() {
    if (tutorial_suspended || !sys_para) return 0;
    if (!seen(156) && siro_chr_cat_count() >= 1) return play(156, 0);
    if (!seen(495) && siro_synth_usable()) {
        // This rule plays no balloon message, so it marks itself seen; otherwise it would hold
        // again at the next check.
        sys_para[SP::OFF_EVENT_SEEN + 495] = 1;
        tutorial_notice = 495;
        tutorial_show();
        tutorial_state = kTutorialNotice;
        hit_suspend_all();
        return 1;
    }
    // The reward of the alchemy kit waits for room in the bag rather than being lost with the message played.
    if (!seen(kEventUnlockAlchemy) && owned(kAlchemyKit) && bag_can_add(kAlchemyReward)) {
        // A nonzero result means the reward was sold on the spot, so it is not put in the bag as
        // well.
        if (!kaitori_sell_on_grant(kAlchemyReward)) bag_add(kAlchemyReward);
        return play(kEventUnlockAlchemy, kEventUnlockAlchemy);
    }
    if (!seen(kEventUnlockSpecialDrop) && owned(kSpecialDrop))
        return play(kEventUnlockSpecialDrop, kEventUnlockSpecialDrop);
    if (!seen(kEventUnlockTreasureMaps) && owned(kFirstMap))
        return play(kEventUnlockTreasureMaps, kEventUnlockTreasureMaps);
    if (!diff_is_hard_any() && !seen(kEventUnlockJobAltar) && chr_kind_is_hired(kJobAltarKind))
        return play(kEventUnlockJobAltar, kEventUnlockJobAltar);
    if (!seen(493) && plat::rd_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK) != 0) return play(493, 0);
    if (!seen(kEventUnlockBreeding) && owned(kBreedingItem)) return play(kEventUnlockBreeding, kEventUnlockBreeding);
    // A win outranks a mere battle: with battles but no win, message 407 plays once and the unlock
    // waits; the first win then unlocks the commands. With 407 already seen and no win, the later
    // rules get their turn.
    if (!seen(kEventUnlockMapCommands)) {
        if (plat::rd_u64(sys_para, SP::OFF_STAT_TIZU_WINS) != 0) return play(kEventUnlockMapCommands, 0);
        if (plat::rd_u64(sys_para, SP::OFF_STAT_TIZU_BATTLES) != 0 && !seen(407)) return play(407, 0);
    }
    if (!seen(497) && bonus_any_done()) return play(497, 0);
    // Bonuses come last, so they are handed out only when no unlock is waiting.
    if (!bonus_find_next()) return 0;
    tutorial_state = kTutorialBonus;
    tutorial_notice = 0;
    // A nonzero result leads to a companion's joining event, so the pop-up is closed and the
    // screen fades out. Otherwise the pop-up stays until a confirm in kTutorialBonus.
    if (bonus_grant_show()) {
        info_close();
        hit_suspend_all();
        tutorial_state = kTutorialFadeOut;
        scene_fade_req2(-1);
        event_request(0, nakama_join_event_id(bonus_eval.companion));
    } else {
        hit_suspend_all();
    }
    return 1;
}

int32_t tutorial_update() {
    switch (tutorial_state) {
    case kTutorialIdle:
        return 0;
    case kTutorialBalloon:
        if (serifu_active()) return 1;
        // Without a notice the pop-up is never opened, so the hit areas and bars are restored here
        // rather than through finish.
        if (tutorial_notice == 0) {
            tutorial_state = kTutorialIdle;
            hit_resume_all();
            rebuild_bars();
        } else {
            tutorial_state = kTutorialNotice;
            tutorial_show();
        }
        return 1;
    case kTutorialNotice:
        if (key_trg & KEY_CONFIRM) finish();
        return 1;
    case kTutorialBonus:
        if (key_trg & KEY_CONFIRM) {
            finish();
            // Marked only after the confirm, so the bonus counts as pending for as long as its
            // pop-up shows.
            bonus_mark_done();
        }
        return 1;
    // This state and the next last one update each: the first asks for the fade, the second
    // restores input and marks the bonus done.
    case kTutorialFadeOut:
        scene_fade_req(-1);
        tutorial_state = kTutorialBack;
        return 1;
    case kTutorialBack:
        finish();
        bonus_mark_done();
        return 1;
    // Screens and scripts can set tutorial_state too; a value not handled above counts as busy and
    // keeps the caller's input off.
    default:
        return 1;
    }
}

// Uses the balloon state with no notice, so the end of the message leads straight back to idle.
// Unlike tutorial_check it does not look at tutorial_suspended.
int32_t tutorial_intro() {
    if (!sys_para || seen(494)) return 0;
    serifu_play_event(494);
    tutorial_notice = 0;
    tutorial_state = kTutorialBalloon;
    hit_suspend_all();
    return 1;
}
