// What the player phase shows before it reads input: the first-time notices in their order and once each, the
// facility notices marked read when the facility stands already, a skill's mastery, and the warnings of a limit
// crossed, each once until the count has left the limit.
#include <functional>
#include <string>
#include <vector>

#include "act_world.hpp"
#include "battle/scene/turn/btl_player.hpp"
#include "castle_rooms.hpp"
#include "data/bag.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/skill.hpp"
#include "data/sys_para_layout.hpp"
#include "data/units/unit_rules.hpp"
#include "field_notices.hpp"
#include "gfx/hit_area.hpp"
#include "mainscene/main_mode.hpp"
#include "mes_file_bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/input/key_words.hpp"
#include "ui/event/mes_names.hpp"
#include "ui/message/serifu.hpp"
#include "ui/toolkit/info_popup.hpp"

namespace turn_test {
namespace {

class Notices : public ActWorld {
protected:
    void SetUp() override {
        ActWorld::SetUp();
        if (HasFatalFailure()) return;
        main_input_lock = 0;
        btl_recheck = 0;
    }
    void TearDown() override {
        info_close();
        ActWorld::TearDown();
    }
    static void step(uint32_t trg = 0) {
        key_trg = trg;
        btl_player_phase();
        key_trg = 0;
        hit_update();
    }
    static bool seen(int32_t id) { return sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] != 0; }
    static void mark(int32_t id) { sys_para[SP::OFF_EVENT_SEEN + static_cast<uint32_t>(id)] = 1; }
    // The shown notice read to its end: the balloon closed, its lines (when it has any) confirmed.
    static void read() {
        for (int i = 0; i < 6 && btl_player_state != kPlayerInput; i++) {
            serifu_close();
            step(KEY_ENTER);
        }
    }
    // The notices the phase shows one after another in its balloon (each script says its own id), each read, until
    // the phase reads input.
    static std::vector<int32_t> shown_in_turn(const std::vector<int32_t>& candidates) {
        std::vector<MesScript> scripts;
        for (int32_t id : candidates) scripts.push_back({mes_names[id], {std::to_string(id)}});
        use_scripts(scripts);
        std::vector<int32_t> shown;
        for (int n = 0; n < 40; n++) {
            serifu_lines.count = 0;
            step();
            if (btl_player_state == kPlayerInput) break;
            if (serifu_lines.count > 0) shown.push_back(std::stoi(serifu_lines.text[0]));
            read();
        }
        return shown;
    }
    static std::string popup_line() { return info_popup.count > 0 ? info_popup.lines[0] : ""; }
};

// Everything due at once comes one at a time, in the order of the rules; a notice with lines of its own (the shop,
// the smith, the builder, the split pot, the special drop) shows them after its balloon; nothing shows twice.
TEST_F(Notices, FirstTimeNoticesInTheirOrderOnceEach) {
    md.kind(35, "しょうにん");
    unit_at(3, 3);
    for (int32_t kind : {35, 217, 219}) unit_make(400 + kind, kind, "なかま", 300 + kind);
    field_notices_seen(false);
    mark(392); // the tavern's notice plays a story event of its own
    mark(394);
    plat::wr_i64(sys_para, SP::OFF_TURN_COUNT, 2);
    plat::wr_u32(sys_para, SP::OFF_DEFENCE_FLAG, 1);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 7);
    plat::wr_u32(sys_para, SP::OFF_NEW_SPECIAL_MARK, 1);
    plat::wr_i64(sys_para, SP::OFF_STAT_DEFEATS, 1);
    plat::wr_i64(sys_para, SP::OFF_STAT_GAMEOVERS, 1);
    for (int32_t item : {2216, 2221}) sys_para[SP::OFF_ITEM_OBTAINED + item] = 1;
    const std::vector<int32_t> all = {386, 387, 388, 390, 393, 395, 396, 401, 403, 406, 493, 496, 498, 504};
    EXPECT_EQ(shown_in_turn(all),
              (std::vector<int32_t>{386, 387, 390, 403, 393, 395, 406, 396, 493, 388, 504, 496, 401}));
    EXPECT_FALSE(seen(498)) << "not before level 12";
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_EQ(hit_suspended, 0);
    EXPECT_EQ(shown_in_turn(all), std::vector<int32_t>{}) << "each once";
    EXPECT_EQ(main_input_lock, 0);
}

// The first notice waits for its balloon; a confirm closes it and the phase reads input again.
TEST_F(Notices, ABalloonWaitsForItsConfirm) {
    field_notices_seen(false);
    mark(387);
    step();
    EXPECT_EQ(btl_player_state, kPlayerNoticeWait);
    EXPECT_TRUE(seen(386));
    EXPECT_EQ(hit_suspended, 1);
    step();
    EXPECT_EQ(btl_player_state, kPlayerNoticeWait) << "the balloon still shows";
    serifu_close();
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput);
    EXPECT_EQ(hit_suspended, 0);
}

// The facilities' notices need the home field and the input lock released; the shop, the maps and alchemy are not
// announced once they are there: their notices are only marked read.
TEST_F(Notices, FacilityNoticesWaitForTheHomeFieldAndSkipWhatIsBuilt) {
    field_notices_seen();
    notices_unseen({498, 499, 500, 501, 502});
    mark(392); // the level's own first-time notices read
    mark(394);
    plat::wr_i64(sys_para, SP::OFF_ADVENTURE_LEVEL, 23);
    main_input_lock = 1;
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput) << "held back while the input is locked";
    EXPECT_EQ(main_input_lock, 0) << "released once the phase reads input";
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 1);
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput) << "held back during a stage";
    plat::wr_u32(sys_para, SP::OFF_MISSION_FLAG, 0);
    sys_para[SP::OFF_ITEM_OBTAINED + 2338] = 1; // a shop upgrade found: the shop has grown
    mark(398);                                  // the maps are open
    castle_rooms_set(13, 1);                    // an alchemy room
    EXPECT_EQ(shown_in_turn({498, 499, 500, 501, 502}), (std::vector<int32_t>{498, 502}));
    for (int32_t id : {499, 500, 501}) EXPECT_TRUE(seen(id)) << id;
}

// A skill used often enough becomes a special move, a special move used fifty times a plain skill again, each
// told in a pop-up with an empty title; a look that finds nothing clears the unit's mark.
TEST_F(Notices, ASkillsMastery) {
    constexpr int32_t kFire = 40;
    uint8_t* fire = md.skill(kFire, "ほのお", 2);
    fire[SKL::OFF_LISTED] = 1;
    ASSERT_TRUE(md.bind());
    ASSERT_TRUE(skl_is_listed(kFire));
    uint8_t* u = unit_at(3, 3);
    const uint32_t entry = CHR::OFF_SKILL_FLAGS + 4 * kFire;
    plat::wr_u16(u, entry, static_cast<uint16_t>(skill_master_uses(kFire)));
    plat::wr_u16(u, CHR::OFF_MASTERY, 1);
    plat::wr_u16(u, CHR::OFF_MASTERY_SPECIAL, 1);
    step();
    EXPECT_EQ(btl_player_state, kPlayerMastery);
    EXPECT_EQ(plat::rd_u16(u, entry + 2) & CHR::SKF_SPECIAL_LEARNED, CHR::SKF_SPECIAL_LEARNED);
    EXPECT_STREQ(info_popup.title, "");
    ASSERT_EQ(info_popup.count, 2);
    EXPECT_EQ(popup_line(),
              std::string(reinterpret_cast<const char*>(u + CHR::OFF_NAME)) + "の" + skl_name(kFire) + "のスキルが");
    EXPECT_STREQ(info_popup.lines[1], "必殺技として、つかえるようになった！！");
    step(KEY_ENTER);
    EXPECT_EQ(btl_player_state, kPlayerInput);
    // The plain form needs fifty uses of the special move.
    step();
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_MASTERY), 0) << "nothing more to master: the mark goes";
    EXPECT_EQ(plat::rd_u16(u, CHR::OFF_MASTERY_SPECIAL), 0) << "fewer than fifty uses";
    plat::wr_u16(u, entry, 50);
    plat::wr_u16(u, CHR::OFF_MASTERY_SPECIAL, 1);
    step();
    EXPECT_EQ(btl_player_state, kPlayerMastery);
    EXPECT_EQ(plat::rd_u16(u, entry + 2) & CHR::SKF_LEARNED, CHR::SKF_LEARNED);
    EXPECT_STREQ(info_popup.lines[1], "通常技として、つかえるようになった！！");
}

// Each warning shows once when its limit is reached and again only after the count has left the limit; the checks
// run while the phase has arrival checks to make, and end them when nothing shows.
TEST_F(Notices, EachWarningOncePerCrossing) {
    save_tizu_unpack();
    std::vector<uint8_t*> maps;
    struct Case {
        const char* text;
        std::function<void()> reach, leave;
    } cases[] = {
        {"袋がいっぱいです。不要なアイテムを売却するなどして減らしてください",
         [] { plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_limit())); },
         [] { plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_limit() - 30)); }},
        {"袋の空きが少なくなってきました",
         [] { plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_limit() - 20)); },
         [] { plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_limit() - 30)); }},
        {"スカウトできるモンスター数が上限になっています", [] { plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT, 2); },
         [] { plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT, 7); }},
        {"宝の地図がいっぱいです。不要な宝の地図を売却するなどして減らしてください",
         [&] {
             while (tizu_count_normal() < tizu_max_count()) maps.push_back(tizu_alloc());
         },
         [&] {
             tizu_remove(maps.back());
             maps.pop_back();
         }},
    };
    plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT_SET, 1);
    plat::wr_u32(sys_para, SP::OFF_PARTY_LIMIT, 100);
    for (int32_t k : {600, 601}) unit_make(700 + k, k, "まもの", 400 + k - 600);
    for (const Case& c : cases) {
        for (int crossing = 0; crossing < 2; crossing++) {
            c.reach();
            btl_recheck = 1;
            step();
            EXPECT_EQ(btl_player_state, kPlayerWarning) << c.text;
            EXPECT_EQ(popup_line(), c.text);
            step(KEY_ENTER);
            EXPECT_EQ(btl_player_state, kPlayerInput);
            btl_recheck = 1;
            step();
            EXPECT_EQ(btl_player_state, kPlayerInput) << "once: " << c.text;
            EXPECT_EQ(btl_recheck, 0) << "nothing left to check";
            c.leave();
            btl_recheck = 1;
            step();
            EXPECT_EQ(btl_player_state, kPlayerInput);
        }
    }
    // A unit whose job points stopped rising is told about once.
    plat::wr_u32(sys_para, SP::OFF_JOB_CAP_WARNING, 1);
    btl_recheck = 1;
    step();
    EXPECT_EQ(popup_line(), "現在熟練度のあがらないキャラがいます。");
    EXPECT_STREQ(info_popup.lines[1], "熟練度をあげたい場合は、冒険Ｌｖを上げて下さい。");
    step(KEY_ENTER);
    btl_recheck = 1;
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput);
    // Without arrival checks to make nothing is looked at.
    plat::wr_u32(sys_para, SP::OFF_INST_COUNT_CACHE, static_cast<uint32_t>(bag_limit()));
    sys_para[SP::OFF_WARN_BAG_FULL] = 0;
    step();
    EXPECT_EQ(btl_player_state, kPlayerInput);
}

} // namespace
} // namespace turn_test
