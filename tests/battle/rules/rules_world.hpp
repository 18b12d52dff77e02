// A bound world for the battle rules: master data with no records (the rules read none here), an empty save block
// on the home field, the stand-ins' answers cleared.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle_fixtures.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "pending/call_record.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"

class RulesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(md.bind());
        battle_world_clear();
    }
    // How often the stand-in of that name (and arguments, when given) was called.
    static int64_t calls(const std::string& call) {
        const auto& c = stand_in_calls();
        return std::count(c.begin(), c.end(), call);
    }
    // A trial of the kind accepted as the current one, at home.
    static void current_trial(int32_t kind) {
        save_tizu_unpack();
        uint8_t* r = quest_alloc();
        plat::wr_i32(r, QUEST::OFF_KIND, 19);
        plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, kind);
        plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, plat::rd_i32(r, QUEST::OFF_ID));
    }
    // A sword (item 10, weapon category 12) and a staff (item 11, category 9), and skill 300, which needs a sword
    // and is mastered by ability 1168.
    static constexpr int32_t kSword = 10, kStaff = 11, kSwordSkill = 300;
    void swords_and_staves() {
        md.item_of(kSword, "剣", 1, 12);
        md.item_of(kStaff, "杖", 1, 9);
        md.skill(kSwordSkill)[SKL::OFF_WEAPON_REQ] = 12;
    }
    MasterData md;
};
