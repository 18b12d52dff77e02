// The home field's turns played headless: a new game in the scene "main" on the null device with the demo's
// pictures and fonts, the program's whole frame each time (the top-level machine, the hit areas, the fade and the
// drawing, whose unit pictures step the effects on them), the pointer and the buttons of a player, and the random
// sources set to fixed seeds. The hero and a few units stand where a test puts them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "../../../mainscene/main_scene_fixture.hpp"
#include "archive_misses.hpp"
#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_units.hpp"
#include "battle/scene/btl_scene_services.hpp"
#include "battle/scene/btl_ui.hpp"
#include "battle/scene/turn/btl_act.hpp"
#include "battle/scene/turn/btl_grid_win.hpp"
#include "battle/scene/turn/btl_phase.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "battle_fixtures.hpp"
#include "data/chr_para_layout.hpp"
#include "data/clock.hpp"
#include "data/save.hpp"
#include "data/save_layout.hpp"
#include "data/skill.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/deploy.hpp"
#include "data/units/roster.hpp"
#include "gfx/fade.hpp"
#include "quest/screens/haken_banner.hpp"
#include "shell/common/log.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sys_save_layout.hpp"
#include "shell/main/ingame.hpp"
#include "shell/main/scene.hpp"
#include "ui/bars/command_bar.hpp"
#include "ui/event/mes_data.hpp"
#include "ui/message/mes_queue.hpp"

namespace turn_test {

constexpr int32_t kBlow = 1;
constexpr int32_t kEnemyKind = 30;
constexpr int32_t kNoticeDamage = 389;

class TurnWorld : public main_test::MainScene {
protected:
    void SetUp() override {
        MainScene::SetUp();
        if (HasFatalFailure()) return;
        std::memset(sys_save, 0, SYS_SAVE_SIZE);
        sys_save_default();
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_TURN_END_CONFIRM, 0);
        sys_save[OFF_SYS_SAVE_OPT_TALK_AUTO] = 1;
        talking_scene();
        if (HasFatalFailure()) return;
        phases.clear();
        btl_phase_seen = [](int32_t phase) {
            if (phases_run().empty() || phases_run().back() != phase) phases_run().push_back(phase);
        };
        // A plain blow at the cell beside the striker, which both sides use.
        uint8_t* blow = md.skill(kBlow, "こうげき");
        blow[SKL::OFF_SFX_KIND] = 1;
        blow[SKL::OFF_TARGET_KIND] = 3;
        plat::wr_i32(blow, SKL::OFF_AREA_KIND, 5);
        md.kind_of(kEnemyKind, "テキ").cls(3).rank(1).curve({20, 5}).base({20, 5});
    }
    void TearDown() override {
        if (archives_whole) fail_archive_misses(archive_misses(folder.file("LOG.TXT")));
        btl_phase_seen = nullptr;
        talking_scene_end();
        haken_banner_close(); // a dispatch's return banner left showing would cover the next test's screen
        MainScene::TearDown();
    }

    // A new game on the field from the random sources' starting states: the scene made, the home strip's own
    // enemies gone. Nothing stands on the field yet.
    void new_field(int32_t slot = 2) {
        // As the title does before any game: nothing of a battle another game or test left (a real action's log
        // still in use hides the previews, whose trial runs write into the units) carries into this one.
        ingame_reset_all();
        play_time_ms = 0;
        rnd_state = RND_STATE{};
        crt_rand_state = 1;
        rand_table_pos = 0;
        clock_stamp_now(); // the real clock's stamp, taken as a game is entered: expeditions count from it
        new_game(slot);
        enter_scene();
        btl_enemies_clear();
        // Every notice of a damage seen: the enemies' blows show no first-time notice.
        sys_para[SP::OFF_EVENT_SEEN + kNoticeDamage] = 1;
        scene_state = kSceneInGame;
        ingame_state = kInGameMain;
        whole_loop = true;
    }
    // The field entered and faded in, the player's turn waiting for input; the phases are kept from here.
    void enter_field() {
        ASSERT_TRUE(run_until(
            [] {
                return main_mode_cur == MAIN_MODE_FIELD && scene_state == kSceneInGame && !main_fadein_pending &&
                       fade_work.finished != 0 && resting();
            },
            200));
        phases.clear();
    }
    // The hero on a cell of the field with plain values: a blow that reaches one cell, three cells of movement.
    uint8_t* hero_at(int32_t col, int32_t row) {
        uint8_t* h = hero_unit_get();
        chr_place_on_cell(unit_id(h), btl_cell(col, row));
        plain_values(h, 300, 40);
        return h;
    }
    uint8_t* enemy_at(int32_t col, int32_t row, int64_t hp = 200) {
        uint8_t* e = BattleUnit(kEnemyKind).side(2).cell(col, row).skill(kBlow).skills({kBlow}).automatic().make();
        plain_values(e, hp, 10);
        return e;
    }
    static void plain_values(uint8_t* u, int64_t hp, int64_t mp) {
        const struct {
            uint32_t stat;
            int64_t v;
        } stats[] = {{0, hp}, {1, mp}, {2, 40}, {3, 10}, {7, 10}, {8, 30}, {12, 3}, {13, 1}};
        for (const auto& s : stats) {
            plat::wr_i64(u, CHR::OFF_FINAL + 8 * s.stat, s.v);
            plat::wr_i64(u, CHR::OFF_BATTLE + 8 * s.stat, s.v);
        }
        for (uint32_t i = 0; i < CHR::RESIST_ENTRIES; i++) plat::wr_u16(u, CHR::OFF_RESIST_PCT + 2 * i, 100);
        plat::wr_i64(u, CHR::OFF_HP, hp);
        plat::wr_i64(u, CHR::OFF_MP, mp);
        plat::wr_i32(u, CHR::skillset_entry(0, 0), kBlow);
        plat::wr_i32(u, CHR::OFF_SEL_SKILL, kBlow);
    }

    // For a test that plays on the demo's own data: the game's log kept from here, and a picture its turns ask for
    // and the archives lack (a speaker's portrait) named there fails the test, as it fails a played run.
    void check_the_archives() {
        log_on();
        log_txt_new_run();
        archives_whole = true;
    }

    // The centre of a cell on the screen (the pointer's place for it).
    static int32_t cell_x(int32_t col) { return btl_map_ofs_x + 80 * col + 40; }
    static int32_t cell_y(int32_t row) { return btl_map_ofs_y + 80 * row + 50; }
    void click_cell(int32_t col, int32_t row) { click(cell_x(col), cell_y(row)); }
    // The command bar's button of that id, clicked.
    void press_command(int32_t com_id) {
        ASSERT_NE(comk_bar.hit, nullptr);
        for (int32_t i = 0; i < comk_bar.hit->count; i++) {
            const HIT_DATA& it = comk_bar.hit->items[i];
            if (it.value1 != com_id) continue;
            click(it.x + it.w / 2, it.y + it.h / 2);
            return;
        }
        FAIL() << "no button " << com_id;
    }
    // Frames until the condition holds (at most `limit`); the phases met on the way are kept.
    bool run_until(const std::function<bool()>& until, int limit = 3000) {
        for (int i = 0; i < limit; i++) {
            if (until()) return true;
            frame();
        }
        return until();
    }
    void frame(uint32_t trg = 0) {
        MainScene::frame(trg);
        if (btl_spr_turn_banner && btl_spr_turn_banner->visible && btl_spr_turn_banner->tex) banner_frames[btl_phase]++;
        if (watched >= 0 && btl_actor == watched && (acts.empty() || acts.back() != btl_act_state))
            acts.push_back(btl_act_state);
    }
    void click(int32_t x, int32_t y) {
        point(x, y);
        frame(KEY_LBUTTON);
    }
    void point(int32_t x, int32_t y) {
        key_kbd_mode = 0;
        mouse_x = x, mouse_y = y;
        frame();
    }
    static bool resting() { return btl_phase == kPhasePlayer && btl_player_state == kPlayerInput && btl_eff_idle(); }
    // The player ends the turn with the command bar and the turn runs back to the player.
    void end_turn() {
        press_command(13);
        ASSERT_TRUE(run_until([] { return btl_phase != kPhasePlayer; }, 10));
        ASSERT_TRUE(run_until(resting));
        frame(); // the player's turn reads its checks and input once
    }

    // The phases the field ran, each change once.
    static std::vector<int32_t>& phases_run() {
        static std::vector<int32_t> p;
        return p;
    }
    bool archives_whole = false; // see check_the_archives
    std::vector<int32_t>& phases = phases_run();
    int32_t watched = -1;                 // the unit whose action states are kept
    std::map<int32_t, int> banner_frames; // frames a turn banner showed, by phase
    std::vector<int32_t> acts;
};

} // namespace turn_test
