// The effect list: sound effects and picture changes queued by the script that play one after another while the
// script and its texts go on, also after the event that queued them has ended.
#include <cstdio>
#include <initializer_list>

#include "gfx/sprite_pool.hpp"
#include "shell/common/frame_clock.hpp"
#include "shell/common/log.hpp"
#include "shell/common/text_cut.hpp"
#include "shell/input/key_words.hpp"
#include "shell/sound/sound.hpp"
#include "ui/event/event_commands.hpp"
#include "ui/event/event_exec.hpp"
#include "ui/event/event_pictures.hpp"
#include "ui/event/event_runner.hpp"
#include "ui/message/mes_window.hpp"
#include "ui/ui_services.hpp"

// Plays queued entries one at a time, in the order they were added. event_fx_add appends at count,
// and each event_fx_update works only on the entry at index: a sound is done in one call, while a
// picture entry is set up by first_frame and then faded over later calls until next_entry moves
// on. The fades draw in the shared event_pics slots, so pic[0], pic[3] and the white slot change
// under whatever else uses them.
EVENT_FX_LIST event_fx;

namespace {

EVENT_FX_LIST& F = event_fx;
EVENT_PICS& P = event_pics;

constexpr int32_t kGroupSound = 1, kGroupPicture = 2;
constexpr int32_t kKindSound = 1, kKindWhiteThrough = 2, kKindCrossFade = 3, kKindFlash = 4, kKindSpeed = 5;
// A cross fade ends in the same call that reaches full alpha; the white fades use kStepFinishing
// to spend one more call with the white at alpha 0.
constexpr int32_t kStepNew = 0, kStepRunning = 1, kStepFinishing = 2;
constexpr uint32_t kKeyHurry = 0x4000; // held, the white fades run ten times as fast

// The played entry keeps its place until event_fx_clear, so played entries still count towards
// kEventFxMax.
void next_entry() {
    F.index++;
}

// Uncovers pic[0] by fading the white out: when the timer is at half the fade's units, p is 127
// and the white's alpha 128.
void white_fade(EVENT_FX& e) {
    EVENT_PIC& white = P.pic[e.kind == kKindWhiteThrough ? 3 : kEventWhiteSlot];
    if (e.step == kStepRunning) {
        const bool hurry = mes_is_skipping() || (key_hold & kKeyHurry);
        e.timer += frame_step() * (hurry ? 10 : 1);
        // The product is taken in 64 bits because timer * 255 passes the 32-bit range once the
        // timer exceeds 8421504.
        const int64_t p64 = static_cast<int64_t>(e.timer) * 255 / event_fade_units(e.value, kEventDefaultFadeSpeed);
        const int32_t p = p64 > 255 ? 255 : static_cast<int32_t>(p64);
        event_pic_alpha(white, 255 - p);
        if (p >= 255) e.step = kStepFinishing;
        return;
    }
    event_pic_release(white);
    event_pic_show(P.pic[0]);
    next_entry();
}

// Always lasts kEventSlowFade: neither the entry's value nor skipping shortens it.
void cross_fade(EVENT_FX& e) {
    e.timer += frame_step();
    const int64_t p64 = static_cast<int64_t>(e.timer) * 255 / kEventSlowFade;
    const int32_t p = p64 > 255 ? 255 : static_cast<int32_t>(p64);
    event_pic_alpha(P.pic[3], p);
    if (p < 255) return;
    // The new picture goes from slot 3 into slot 0, which frees slot 3 for the next entry.
    event_pic_move(P.pic[3], P.pic[0]);
    event_pic_show(P.pic[0]);
    next_entry();
}

void first_frame(EVENT_FX& e) {
    EVENT_RUNNER& R = event_runner;
    switch (e.kind) {
    case kKindWhiteThrough:
        // The new picture is loaded at once, with the white over it, so the change itself is
        // hidden.
        event_pic_load(P.pic[0], e.label, kPriPicture, true);
        event_pic_load(P.pic[3], kLabelWhite, kPriWhite, true);
        for (int32_t s : {0, 3})
            if (P.pic[s].spr) P.pic[s].spr->x = P.pic[s].spr->y = 0;
        break;
    case kKindCrossFade: {
        int32_t priority = kPriPicture + 3;
        // The mark is read when the entry starts, not when it is queued, and is used up by it.
        if (R.upper_layer) {
            R.upper_layer = 0;
            priority = kPriPictureHigh + 3;
        }
        event_pic_load(P.pic[3], e.label, priority, true);
        if (P.pic[3].spr) P.pic[3].spr->x = P.pic[3].spr->y = 0;
        // Starts invisible, since the first cross_fade step comes only with the next update.
        event_pic_alpha(P.pic[3], 0);
        break;
    }
    case kKindFlash:
        event_pic_load(P.pic[kEventWhiteSlot], kLabelWhite, kPriWhite, false);
        if (P.pic[kEventWhiteSlot].spr) P.pic[kEventWhiteSlot].spr->x = P.pic[kEventWhiteSlot].spr->y = 0;
        break;
    default:
        break;
    }
    e.step = kStepRunning;
}

} // namespace

void event_fx_clear() {
    F.count = F.index = F.busy = 0;
}

void event_fx_set_speed(int32_t speed) {
    F.speed = speed;
}

int32_t event_fx_busy() {
    return F.busy;
}

void event_fx_add(int32_t code, int32_t value, const char* label) {
    if (F.count >= kEventFxMax) {
        log_txt_printf("event_fx_add %d : list of %d full, refused\n", code, kEventFxMax);
        return;
    }
    EVENT_FX& e = F.list[F.count];
    // A reused place must lose its old timer and step, or the new entry would begin in the middle
    // of a fade.
    e = EVENT_FX{};
    e.value = value;
    text_copy_cut(e.label, sizeof(e.label), label ? label : "");
    switch (code) {
    case kEvMse:
        e.group = kGroupSound, e.kind = kKindSound;
        break;
    case kEvMwcg:
        // The caller's value is ignored here; the white-through fade runs at the default speed.
        e.group = kGroupPicture, e.kind = kKindWhiteThrough, e.value = kEventDefaultFadeSpeed;
        break;
    case kEvMxcg:
        e.group = kGroupPicture, e.kind = kKindCrossFade;
        break;
    case kEvMwfl:
        e.group = kGroupPicture, e.kind = kKindFlash;
        break;
    default:
        e.group = kGroupPicture, e.kind = kKindSpeed;
        break;
    }
    F.busy = 1;
    F.count++;
}

void event_fx_update() {
    if (!F.busy) return;
    // The list is emptied one call after its last entry: with two sounds queued, calls one and two
    // play them and call three clears busy.
    if (F.index >= F.count) {
        event_fx_clear();
        return;
    }
    EVENT_FX& e = F.list[F.index];
    switch (e.kind) {
    case kKindSound:
        se_play_single(e.label);
        next_entry();
        return;
    case kKindWhiteThrough:
    case kKindFlash:
        if (e.step == kStepNew)
            first_frame(e);
        else
            white_fade(e);
        return;
    case kKindCrossFade:
        if (e.step == kStepNew)
            first_frame(e);
        else
            cross_fade(e);
        return;
    default: // no behaviour: passed over
        next_entry();
        return;
    }
}

// --- executors ---

// MWFL queued its flash with the line; the list keeps its speed. MWFL_SPD only sets the speed.
void event_exec_fx_speed(int32_t) {
    const int32_t t = event_runner.fx_time;
    event_fx_set_speed(t ? t : kEventDefaultFadeSpeed);
    event_runner.line++;
}

void event_exec_fx_clear(int32_t) {
    event_fx_clear();
    event_runner.line++;
}

void event_exec_fx_wait(int32_t) {
    // Only raises the mark; this executor neither begins a wait nor checks whether the list is
    // busy.
    event_runner.fx_wait = 1;
    event_runner.line++;
}
