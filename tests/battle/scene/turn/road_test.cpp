// The road to the first treasure map as the README walks it, on the demo's own data, from each of the first days'
// starting states: the walk of the first days (first_days_walk.hpp, its tavern left alone) up to adventure level 4,
// where the quest board opens; 森のまもの退治 taken by the merchant alone once she is ready; the two cheapest
// adventurers of the tavern hired with what the purse holds then and sent on 草原の見回り, whose reward is the first
// treasure map; the walk goes on until the three are back from their rest, and the map's battle is fought by every
// member at home. Each sortie is launched as the set-up screen launches it and its stage is fought as the walk
// fights: each member strikes the foe the automatic choice picks, walking up to it when it must. Back on the map
// screen the notice of the map commands is read and 派遣, 探索 and 融合 take clicks.
// The road is played once per starting state, in a program of its own (own_process.txt); the tests read what it
// left.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/growth/unit_state.hpp"
#include "first_days_walk.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "quest/formation.hpp"
#include "quest/quest_records.hpp"
#include "quest/quest_services.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "quest/tizu_view.hpp"
#include "ui/notices/tutorial.hpp"

extern int32_t btl_result; // the last stage's result: 1 won

namespace turn_test {
namespace {

constexpr int64_t kQuestBoardLevel = 4;
constexpr int32_t kForestQuest = 1, kMeadowQuest = 2;
constexpr int32_t kMapCommandsNotice = 399;
constexpr int32_t kWalkTurns = 60; // far more than the walk needs to reach the board or bring a member back
constexpr int kStageTurns = 40;    // past every turn limit of the road
constexpr int32_t kSysbarField = 1, kSysbarQuest = 6, kSysbarMaps = 7;
constexpr int32_t kMapTabCommands[] = {40, 41, 42}; // 派遣, 探索, 融合
constexpr int32_t kMapTabs[] = {kTizuTabHaken, kTizuTabTansaku, kTizuTabFusion};
constexpr int32_t kWon = 1;
constexpr int kStillFrames = 3;

// What one stage of the road came to: its result, the turn it ended on and its limit, the kinds sent.
struct Stage {
    int32_t result = 0;
    int64_t turn = 0, limit = 0;
    std::vector<int32_t> party;
};
// What the road left: its three stages, the notice read back on the map screen and the tab each command's click
// opened; the part of it played last, and whether it broke off there.
struct Road {
    Stage forest, meadow, map;
    bool notice_shown = false, notice_read = false;
    int32_t tabs[3] = {};
    const char* part = "";
    bool broke_off = false;
};

std::string kinds(const Stage& s) {
    std::string out;
    for (int32_t k : s.party) out += std::to_string(k) + " ";
    return out;
}

class RoadWalk : public FirstDays, public testing::WithParamInterface<Start> {
protected:
    // The road of the test's starting state, played by the first test that asks for it in the program.
    const Road& road() {
        static std::map<std::string, Road> played;
        const std::string name = GetParam().name;
        if (!played.count(name)) {
            Road& r = played[name];
            play(r);
            r.broke_off = HasFatalFailure();
            std::printf(
                "the road from %s: the forest ended on turn %lld of %lld, the meadow on %lld of %lld, the map on "
                "%lld of %lld by %zu members\n",
                name.c_str(), static_cast<long long>(r.forest.turn), static_cast<long long>(r.forest.limit),
                static_cast<long long>(r.meadow.turn), static_cast<long long>(r.meadow.limit),
                static_cast<long long>(r.map.turn), static_cast<long long>(r.map.limit), r.map.party.size());
        }
        return played[name];
    }

    void play(Road& r) {
        r.part = "the walk to the quest board";
        new_walk(GetParam());
        hiring = false;
        if (HasFatalFailure()) return;
        walk_until([] { return btl_adventure_level() >= kQuestBoardLevel; });
        uint8_t* merchant = chr_get(chr_id_of_kind(kMerchant));
        ASSERT_NE(merchant, nullptr);
        walk_until([merchant] { return at_home(merchant); });
        if (HasFatalFailure()) return;

        r.part = "森のまもの退治";
        open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
        quest_sortie(kForestQuest, {merchant}, r.forest);
        if (HasFatalFailure() || r.forest.result != kWon) return;
        open_from_sysbar(kSysbarField, MAIN_MODE_FIELD);

        r.part = "草原の見回り";
        std::vector<uint8_t*> hires;
        for (int i = 0; i < 2; i++)
            if (const int32_t kind = hire_cheapest()) hires.push_back(chr_get(chr_id_of_kind(kind)));
        open_from_sysbar(kSysbarQuest, MAIN_MODE_QUEST);
        quest_sortie(kMeadowQuest, hires, r.meadow);
        if (HasFatalFailure() || r.meadow.result != kWon) return;
        ASSERT_EQ(tizu_count(), 1) << "the meadow's reward";
        const int32_t map = plat::rd_i32(tizu_at(0), TIZU::OFF_ID);

        r.part = "the first treasure map";
        open_from_sysbar(kSysbarField, MAIN_MODE_FIELD);
        std::vector<uint8_t*> back = hires;
        back.push_back(merchant);
        walk_until([&back] { return std::all_of(back.begin(), back.end(), at_home); });
        if (HasFatalFailure()) return;
        std::vector<uint8_t*> home;
        for (int32_t slot = 0; slot < static_cast<int32_t>(SAVE::CHR_COUNT); slot++)
            if (uint8_t* u = chr_get_by_slot(slot); is_member(u) && at_home(u)) home.push_back(u);
        open_from_sysbar(kSysbarMaps, MAIN_MODE_TIZU);
        ASSERT_EQ(sys_para[SP::OFF_EVENT_SEEN + kMapCommandsNotice], 0);
        btl_setup_target_tizu(map);
        btl_setup_target_set(kSortieTizu, map);
        launch(home, r.map);
        if (HasFatalFailure() || r.map.result != kWon) return;

        r.part = "the map screen";
        // Back on the map screen: the results read, then the notice in the balloon, read with Enter; then each
        // command's button clicked.
        for (int i = 0; i < kSettleFrames && main_mode_cur != MAIN_MODE_TIZU; i++) step(i);
        for (int i = 0; i < kSettleFrames && !serifu_active(); i++) frame();
        r.notice_shown = serifu_active() && sys_para[SP::OFF_EVENT_SEEN + kMapCommandsNotice] != 0;
        back_on(MAIN_MODE_TIZU);
        r.notice_read = !serifu_active();
        for (int i = 0; i < 3; i++) {
            press_command(kMapTabCommands[i]);
            frame();
            r.tabs[i] = tizu_tab;
        }
    }

    // Field turns of the walk until the condition holds.
    template <typename F> void walk_until(F done) {
        for (int32_t t = 0; t < kWalkTurns && !done(); t++) {
            play_turn();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(done()) << "after " << turns << " turns of the walk";
    }
    static bool at_home(const uint8_t* u) { return chr_disp_state(u) == 0; }

    // A button of the system bar clicked, and frames until its screen stands still.
    void open_from_sysbar(int32_t position, int32_t mode) {
        click(main_test::sysbar_x(position), main_test::kSysbarY);
        back_on(mode);
        ASSERT_EQ(main_mode_cur, mode);
    }
    // Frames, every balloon and notice read, until the screen of the mode stands still for a few frames (its checks
    // run and find nothing more to tell): faded in, its events over, and on the field the player's input waiting.
    void back_on(int32_t mode) {
        int still = 0;
        for (int i = 0; i < kSettleFrames && still < kStillFrames; i++) {
            const bool now = main_mode_cur == mode && main_mode_req < 0 && fade_work.finished != 0 &&
                             !main_fadein_pending && ingame_state == kInGameMain && !serifu_active() &&
                             tutorial_state == 0 && !hit_suspended && (mode != MAIN_MODE_FIELD || resting());
            still = now ? still + 1 : 0;
            if (now)
                frame();
            else
                step(i);
        }
    }

    // The quest chosen on the board and its sortie launched with the party on the formation's first cells.
    void quest_sortie(int32_t definition, const std::vector<uint8_t*>& party, Stage& s) {
        const int32_t id = quest_id_of_fixed(definition);
        ASSERT_NE(id, 0) << "quest " << definition << " is not on the board";
        btl_setup_target_quest(id);
        btl_setup_target_set(kSortieQuest, id);
        launch(party, s);
        back_on(MAIN_MODE_QUEST);
    }
    // As the set-up screen's launch: the formation's cells in order, the sortie list, the stage; then the stage
    // fought to its end.
    void launch(const std::vector<uint8_t*>& party, Stage& s) {
        for (size_t i = 0; i < party.size(); i++) {
            formation_slot_set(btl_setup_area, 0, static_cast<int32_t>(i), plat::rd_i32(party[i], CHR::OFF_UNIT_ID));
            s.party.push_back(btl_unit::kind(party[i]));
        }
        sortie_party_build();
        btl_setup_active = 0;
        main_mode_request(MAIN_MODE_NEXT_STAGE);
        for (int i = 0; i < kSettleFrames && !(btl_mission_running() && resting() && !serifu_active() &&
                                               main_mode_cur == MAIN_MODE_FIELD && fade_work.finished != 0);
             i++)
            step(i);
        ASSERT_TRUE(btl_mission_running() && resting()) << "the stage never began";
        s.limit = plat::rd_i64(sys_para, SP::OFF_TURN_LIMIT);
        fight();
        if (HasFatalFailure()) return;
        s.turn = plat::rd_i64(sys_para, SP::OFF_TURN_COUNTER);
        for (int i = 0; i < kSettleFrames && !(btl_phase == kPhaseResult && btl_phase_step != 0); i++) step(i);
        s.result = btl_result;
    }
    // The stage's turns until it is over: every member standing acts, then the turn ends.
    void fight() {
        for (int t = 0; t < kStageTurns && !stage_over(); t++) {
            int32_t ids[SP::DEPLOY_MAX];
            const uint32_t n = unit_list_copy(deploy_list, ids);
            for (uint32_t i = 0; i < n && !stage_over(); i++) {
                uint8_t* u = chr_get(ids[i]);
                if (u && state(u) == CHR::STATE_STANDING) act(u);
                if (HasFatalFailure()) return;
            }
            if (stage_over()) return;
            press_command(kEndTurn);
            for (int i = 0; i < 10 && btl_phase == kPhasePlayer; i++) frame();
            for (int i = 0; i < kSettleFrames && !stage_over() && !(resting() && !serifu_active()); i++) step(i);
        }
        ASSERT_TRUE(stage_over()) << "the stage outlasted " << kStageTurns << " turns";
    }
};

void expect_won(const Stage& s, const Road& r, const char* what) {
    EXPECT_FALSE(r.broke_off) << "the road broke off at " << r.part;
    EXPECT_EQ(s.result, kWon) << what << " with the kinds " << kinds(s) << "ended on turn " << s.turn << " of "
                              << s.limit;
    EXPECT_LE(s.turn, s.limit) << what;
    EXPECT_FALSE(s.party.empty()) << what;
}

TEST_P(RoadWalk, TheMerchantAloneWinsTheForestQuest) {
    const Road& r = road();
    expect_won(r.forest, r, "森のまもの退治");
    EXPECT_EQ(r.forest.party, std::vector<int32_t>{kMerchant});
}

TEST_P(RoadWalk, TwoHiresOfTheTavernWinTheMeadowPatrol) {
    const Road& r = road();
    expect_won(r.meadow, r, "草原の見回り");
    EXPECT_EQ(r.meadow.party.size(), 2u);
}

TEST_P(RoadWalk, ThePartyAtHomeWinsTheFirstTreasureMapsBattle) {
    const Road& r = road();
    expect_won(r.map, r, "the first treasure map");
}

TEST_P(RoadWalk, BackOnTheMapScreenTheNoticeIsReadAndTheMapCommandsTakeClicks) {
    const Road& r = road();
    EXPECT_FALSE(r.broke_off) << "the road broke off at " << r.part;
    EXPECT_TRUE(r.notice_shown);
    EXPECT_TRUE(r.notice_read);
    for (int i = 0; i < 3; i++) EXPECT_EQ(r.tabs[i], kMapTabs[i]) << "the button " << kMapTabCommands[i];
}

std::string start_name(const testing::TestParamInfo<Start>& info) {
    return info.param.name;
}
INSTANTIATE_TEST_SUITE_P(AsTheProgramStarts, RoadWalk, testing::Values(kStarts[0]), start_name);
INSTANTIATE_TEST_SUITE_P(Seeded13, RoadWalk, testing::Values(kStarts[1]), start_name);
INSTANTIATE_TEST_SUITE_P(Seeded22, RoadWalk, testing::Values(kStarts[2]), start_name);

} // namespace
} // namespace turn_test
