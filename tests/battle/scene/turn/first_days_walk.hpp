// The README's walk on the home field, as a new player plays it on the demo's own data: the hero on the field from
// day one, an adventurer hired at the tavern once the gold pays for her, the merchant kept off the field for the
// castle's defences and every later companion sent out while there is room (each back on the deploy zone once her
// rest is over). Each member strikes the foe the automatic choice picks, walking up to it when it must, and
// otherwise stands; the party walks on whenever it has courage. In a defence every ready member and the castle
// itself fight the same way. A walk starts from one of a few starting states of the random sources.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>

#include "battle/rules/ai/btl_ai_choice.hpp"
#include "battle/rules/ai/btl_ai_simulate.hpp"
#include "battle/rules/btl_move.hpp"
#include "battle/rules/btl_spawn.hpp"
#include "battle/rules/btl_standing.hpp"
#include "battle/rules/btl_unit_fields.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/rules/btl_world.hpp"
#include "battle/scene/flow/btl_results.hpp"
#include "castle/castle_services.hpp"
#include "data/field/turn_hooks.hpp"
#include "data/para_dat.hpp"
#include "data/save.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/roster.hpp"
#include "data/units/sakaba.hpp"
#include "quest/map_tables.hpp"
#include "turn_world.hpp"
#include "ui/message/serifu.hpp"
#include "ui/story/name_input.hpp"
#include "ui/story/name_keys.hpp"
#include "ui/toolkit/yesno.hpp"

namespace turn_test {

constexpr int32_t kMerchant = 35; // the first companion who joins: kept back for the defences
constexpr int32_t kCastleKind = 656;
constexpr int32_t kLittleSlime = 615;
constexpr int64_t kGoalLevel = 20;
// An hour of a new player's turns, at 40 seconds a turn (her clicks, the enemies' moves, the notices read).
constexpr int kHourOfTurns = 90;
constexpr int kDefenceTurns = 20; // more than a lone slime needs to walk up to the castle and bring it down
constexpr int kSettleFrames = 20000;
constexpr int kPatience = 120; // frames an action may wait on a choice before the player takes it back
enum Command : int32_t { kAdvance = 7, kEndTurn = 13 };

// A starting state of the random sources: the game's own generator, the runtime library's and the kept table's
// place. The program starts from the first. The others stand for the states that a player's earlier input leaves:
// each is made from a seed by the runtime library's own generator, seeded with it: its first four draws are the
// game generator's value, adder and rotors, its fifth modulo 100 the table's place, its sixth the seed the table is
// filled from (so that nothing an earlier test left in the table reaches the walk), and it goes on from there. Their
// seeds were written down before the walk was ever played from them, and they stay whatever the walk meets from
// there: no state is here, or left out, because the walk passes from it.
struct Start {
    const char* name;
    uint32_t seed; // 0: as the program starts
};
const Start kStarts[] = {{"AsTheProgramStarts", 0}, {"Seeded13", 13}, {"Seeded22", 22}};

class FirstDays : public TurnWorld {
protected:
    void SetUp() override {
        TurnWorld::SetUp();
        if (HasFatalFailure()) return;
        para_dat_load();
        ASSERT_TRUE(para_dat_loaded());
        map_tables_init();
        check_the_archives();
    }
    void TearDown() override {
        para_dat_unbind();
        TurnWorld::TearDown();
    }

    static bool defence() { return plat::rd_u32(sys_para, SP::OFF_DEFENCE_FLAG) != 0; }
    static bool is_member(const uint8_t* u) {
        return u && plat::rd_u32(u, CHR::OFF_ROLE) == 1 && btl_unit::kind(u) != kCastleKind;
    }
    static uint32_t state(const uint8_t* u) { return plat::rd_u32(u, CHR::OFF_STATE); }

    // Frames until the player's input waits again, every balloon and notice read on the way.
    bool settle() {
        for (int i = 0; i < kSettleFrames; i++) {
            if (resting() && !serifu_active()) return true;
            step(i);
        }
        return false;
    }
    // One frame of the player watching: a balloon read, a question answered yes, a monster who asks to join
    // taken in under the name she comes with.
    void step(int i) {
        key_kbd_mode = 1;
        if (yesno_window && yesno_window->hit) {
            yesno_window->hit->current = 0;
            frame(KEY_ENTER);
        } else if (name_input.keys) {
            for (int32_t k = 0; k < kNameKeyCount; k++)
                if (std::string(kNameKeys[k].hira) == "#F") name_input.keys->current = k;
            frame(KEY_ENTER);
        } else {
            frame(i % 2 ? KEY_ENTER : 0);
        }
        note_defence();
    }
    // Each defence counted once when it begins and once when its result is read.
    void note_defence() {
        const bool now = defence();
        if (now && !in_defence) defences++;
        if (!now && in_defence && bouei_outcome == 2) defences_lost++;
        in_defence = now;
    }

    // The ready members go onto the deploy zone (in a defence the merchant too), nearest the castle's row first,
    // and stand there as the field's return from the squad screen lets them.
    void place_ready() {
        const bool def = defence();
        bool placed = false;
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++) {
            uint8_t* u = chr_get_by_slot(slot);
            if (!is_member(u) || state(u) != CHR::STATE_READY || deploy_is_full()) continue;
            if (btl_unit::kind(u) == kMerchant && !def) continue;
            const int32_t cell = free_zone_cell();
            if (cell < 0) continue;
            chr_place_on_cell(unit_id(u), cell);
            placed = true;
        }
        if (placed) deploy_lift_all();
    }
    static int32_t free_zone_cell() {
        for (const int32_t col : {3, 2})
            for (const int32_t row : {3, 4, 2, 5, 1, 6, 0})
                if (btl_cell_free(btl_cell(col, row))) return btl_cell(col, row);
        return -1;
    }

    // A stage is over, won or lost: its results begin instead of the player's turn.
    static bool stage_over() { return btl_phase == kPhaseResultPrep || btl_phase == kPhaseResult; }

    // One member's action: the foe the automatic choice picks, struck from where it stands or after a walk up to
    // it. With nobody in reach it stands.
    void act(uint8_t* u) {
        click_cell(btl_unit::col(u), btl_unit::row(u));
        if (btl_player_state != kPlayerUnit) return;
        const int32_t first = foe_cell(u);
        if (first >= 0) click_at(first);
        int waiting = 0; // frames the action has waited for the player's choice
        for (int i = 0; i < kSettleFrames; i++) {
            if ((resting() && !serifu_active()) || stage_over()) return;
            const bool choosing = btl_player_state == kPlayerUnit && !serifu_active() &&
                                  (btl_act_state == kActCommand || btl_act_state == kActTarget);
            waiting = choosing ? waiting + 1 : 0;
            if (choosing && (btl_act_auto == kAutoPlayer || waiting > kPatience)) {
                const int32_t cell = btl_act_state == kActTarget && btl_target_cells_mark(u) > 0 ? strike_cell() : -1;
                if (cell >= 0 && waiting <= kPatience)
                    click_at(cell);
                else
                    frame(KEY_ESC);
                continue;
            }
            step(i);
        }
        FAIL() << "the action of kind " << btl_unit::kind(u) << " never ended: player state " << btl_player_state
               << ", action state " << btl_act_state << " step " << btl_act_step << " auto " << btl_act_auto
               << ", phase " << btl_phase << ", balloon " << serifu_active() << ", mode " << main_mode_cur;
    }
    // The foe to strike: one in reach from where the member stands, else the nearest foe when a walk brings it
    // into reach (its own cell, for the walk up); -1 for none.
    static int32_t foe_cell(const uint8_t* u) {
        if (btl_target_cells_mark(u) > 0) return strike_cell();
        const uint8_t* foe = chr_get(btl_ai_move_target(u, 1));
        if (!foe) return -1;
        const int32_t cell = btl_cell(btl_unit::col(foe), btl_unit::row(foe));
        return btl_mark_map[cell] >= 2 ? cell : -1;
    }
    // Where the automatic choice strikes from where the member stands: the cell aimed at its target.
    static int32_t strike_cell() {
        const int32_t target = btl_ai_pick_target();
        const int32_t aim = btl_ai_aim_covering(target);
        const uint8_t* t = chr_get(target);
        return aim >= 0 ? aim : t ? btl_cell(btl_unit::col(t), btl_unit::row(t)) : -1;
    }
    void click_at(int32_t cell) {
        point(cell_x(cell % 22), cell_y(cell / 22));
        click_cell(cell % 22, cell / 22);
    }

    // The tavern once the castle is open: the cheapest adventurer on offer, hired as soon as the gold pays for her.
    void hire_at_the_tavern() {
        if (!hired && hiring) hired = hire_cheapest();
    }
    // The cheapest adventurer the tavern offers, hired when the gold pays for her; her kind, or 0. The tavern's
    // screen first readies its offers at the adventure level.
    static int32_t hire_cheapest() {
        sakaba_offer_release_all();
        int32_t cheapest = 0;
        for (int32_t seat = 0; seat < 7; seat++) {
            const int32_t kind = sakaba_offer_at_seat(seat);
            if (kind && (!cheapest || sakaba_offer_price(kind) < sakaba_offer_price(cheapest))) cheapest = kind;
        }
        if (!cheapest || sakaba_offer_price(cheapest) > plat::rd_i64(sys_para, SP::OFF_GOLD)) return 0;
        gold_sub(sakaba_offer_price(cheapest));
        sakaba_pick = static_cast<uint32_t>(cheapest);
        sakaba_offer_take();
        sakaba_pick = 0;
        return cheapest;
    }

    // One turn of the player: the party placed and acting, then a walk on or the turn's end.
    void play_turn() {
        if (!defence()) hire_at_the_tavern();
        place_ready();
        int32_t ids[SP::DEPLOY_MAX];
        const uint32_t n = unit_list_copy(deploy_list, ids);
        for (uint32_t i = 0; i < n; i++) {
            uint8_t* u = chr_get(ids[i]);
            if (u && state(u) == CHR::STATE_STANDING) act(u);
            if (HasFatalFailure()) return;
        }
        if (!defence() && plat::rd_u32(sys_para, SP::OFF_COURAGE_POINTS) > 0) {
            press_command(kAdvance);
            ASSERT_TRUE(settle());
        }
        the_turn_ends();
    }
    void the_turn_ends() {
        press_command(kEndTurn);
        for (int i = 0; i < 10 && btl_phase == kPhasePlayer; i++) frame();
        ASSERT_TRUE(settle());
        turns++;
    }

    // A new game's field from the random sources' starting states, faded in and waiting for the player; the
    // actions played fast, the walk on not asked about.
    void new_walk(const Start& start = kStarts[0]) {
        play_time_ms = 0;
        rnd_state = RND_STATE{};
        crt_rand_state = start.seed;
        if (start.seed != 0) {
            rnd_state.v = static_cast<uint16_t>(crt_rand());
            rnd_state.a = static_cast<uint16_t>(crt_rand());
            rnd_state.l = static_cast<uint16_t>(crt_rand());
            rnd_state.r = static_cast<uint16_t>(crt_rand());
            const int32_t place = crt_rand() % 100;
            rand_table_fill(static_cast<uint16_t>(crt_rand()));
            rand_table_pos = place;
        } else {
            crt_rand_state = 1;
            rand_table_pos = 0;
        }
        new_game(2);
        enter_scene();
        scene_state = kSceneInGame;
        ingame_state = kInGameMain;
        whole_loop = true;
        skip_drawing = false;
        sys_save[OFF_SYS_SAVE_OPT_FAST_ACTIONS] = 1;
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_ADVANCE_CONFIRM, 0);
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_FAST_ADVANCE, 1);
        enter_field();
        skip_drawing = true; // the field's logic as the program runs it, without its pictures
        turns = defences = defences_lost = 0;
        in_defence = false;
        hired = 0;
    }

    int turns = 0, defences = 0, defences_lost = 0;
    bool in_defence = false;
    int32_t hired = 0;
    bool hiring = true; // the walk hires at the tavern as soon as it may
};

} // namespace turn_test
