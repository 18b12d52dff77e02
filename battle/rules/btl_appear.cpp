/*
 * Brings newly spawned enemies in through a small state machine that moves on by at most one state
 * per call. The first step spawns them, hides those found in the placed state and lists their ids;
 * later steps switch just the listed units between hidden and standing. Progress lives in the
 * shared btl_play_state and btl_timer, so each call resumes from them.
 */
#include "battle/rules/btl_appear.hpp"

#include "battle/rules/btl_playback.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_units.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save_layout.hpp"
#include "data/units/chr_records.hpp"
#include "platform/bytes.hpp"
#include "shell/common/frame_clock.hpp"

int32_t btl_appear_list[SAVE::CHR_COUNT];
int32_t btl_appear_count;

namespace {

// The units blink every 4 ticks until the timer's quarter reaches 7.
constexpr int32_t kBlinkQuarter = 4, kBlinkEnd = 7;

int32_t present[SAVE::CHR_COUNT];

// The enemies just placed are hidden and listed.
void hide_new_ones() {
    const int32_t n = btl_enemy_list(present);
    btl_appear_count = 0;
    for (int32_t i = 0; i < n; i++) {
        uint8_t* u = chr_get_by_id(present[i]);
        // Enemies in any other state, such as those already standing, stay out of the list and
        // never blink.
        if (!u || plat::rd_u32(u, CHR::OFF_STATE) != CHR::STATE_PLACED) continue;
        plat::wr_u32(u, CHR::OFF_STATE, CHR::STATE_HIDDEN);
        btl_appear_list[btl_appear_count++] = present[i];
    }
}

void set_listed(uint32_t state) {
    for (int32_t i = 0; i < btl_appear_count; i++)
        if (uint8_t* u = chr_get_by_id(btl_appear_list[i])) plat::wr_u32(u, CHR::OFF_STATE, state);
}

} // namespace

void btl_appear_start() {
    btl_play_state = kPlayAppear;
}

int32_t btl_appear_update() {
    if (btl_play_state < kPlayAppear || btl_play_state > kPlayAppearDone) return 0;
    btl_appear_step(2);
    return btl_play_state == kPlayAppearDone ? 1 : 0;
}

void btl_appear_step(int32_t spawn_mode) {
    switch (btl_play_state) {
    case kPlayAppear:
        btl_timer = 0;
        btl_spawn_enemies(spawn_mode);
        hide_new_ones();
        btl_timer = 0;
        // With nobody listed the blink is skipped, and btl_appear_update returns 1 in this same
        // call.
        btl_play_state = btl_appear_count > 0 ? kPlayAppearBlink : kPlayAppearDone;
        break;
    case kPlayAppearBlink: {
        const int32_t t = btl_timer / kBlinkQuarter;
        // Uneven frames can step past the last quarter: reaching it is enough.
        if (t >= kBlinkEnd) btl_play_state = kPlayAppearStand;
        // Ticks 0-3 show the units, 4-7 hide them; at tick 28 t is 7, which is odd, so they end
        // hidden and need the stand step to show them.
        set_listed(t % 2 != 0 ? CHR::STATE_HIDDEN : CHR::STATE_STANDING);
        btl_timer += logic_ticks;
        break;
    }
    case kPlayAppearStand:
        set_listed(CHR::STATE_STANDING);
        btl_play_state = kPlayAppearDone;
        break;
    default:
        break;
    }
}
