// A bound world for the battle rules: master data with no records (the rules read none here), an empty save block
// on the home field, the stand-ins' answers cleared.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "battle/rules/btl_log.hpp"
#include "battle_fixtures.hpp"
#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"

// An action's master record in a line: RulesWorld::action(84).effect(2).power_add(10).
class ActionSpec {
public:
    explicit ActionSpec(uint8_t* rec) : r_(rec) {}
    ActionSpec& effect(uint8_t cls) { return u8(SKL::OFF_SFX_KIND, cls); } // the effect class 1..18
    ActionSpec& area(int32_t shape) { return i32(SKL::OFF_AREA_KIND, shape); }
    ActionSpec& target_kind(uint8_t kind) { return u8(SKL::OFF_TARGET_KIND, kind); }
    ActionSpec& weapon(uint8_t category) { return u8(SKL::OFF_WEAPON_REQ, category); }
    ActionSpec& element(int32_t v) { return i32(SKL::OFF_STAT_INDEX, v); }
    ActionSpec& status(int32_t v) { return i32(SKL::OFF_POWER_KIND, v); } // the status it gives
    ActionSpec& turns(int32_t v) { return i32(SKL::OFF_STATE_BASE, v); }
    ActionSpec& level(int32_t v) { return i32(SKL::OFF_VALUE_C, v); }
    ActionSpec& chance_row(int32_t v) { return i32(SKL::OFF_STATE_CHANCE, v); }
    ActionSpec& power_pct(int32_t v) { return i32(SKL::OFF_POWER_PCT, v); }
    ActionSpec& power_add(int32_t v) { return i32(SKL::OFF_POWER_ADD, v); }
    ActionSpec& damage_pct(int32_t v) { return i32(SKL::OFF_DAMAGE_PCT, v); }
    ActionSpec& level_power(int32_t v) { return i32(SKL::OFF_LEVEL_POWER, v); }
    ActionSpec& values(int32_t least, int32_t greatest) {
        i32(SKL::OFF_VALUE_MIN, least);
        return i32(SKL::OFF_VALUE_MAX, greatest);
    }
    ActionSpec& spread(int32_t v) { return i32(SKL::OFF_SPREAD, v); }
    ActionSpec& user_rate() { return i32(SKL::OFF_USES_USER_RATE, 1); }
    ActionSpec& call_add(int32_t v) { return i32(SKL::OFF_CALL_ADD, v); }
    ActionSpec& hit_mod(int32_t v) { return i32(SKL::OFF_HIT_MOD, v); }

private:
    ActionSpec& u8(uint32_t off, uint8_t v) {
        r_[off] = v;
        return *this;
    }
    ActionSpec& i32(uint32_t off, int32_t v) {
        plat::wr_i32(r_, off, v);
        return *this;
    }
    uint8_t* r_;
};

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
    // The master record of an action, made afresh (a special-move id writes its base record).
    ActionSpec action(int32_t id) {
        const int32_t base = id >= 16384 ? id - 16384 : id;
        std::memset(md.record(para::TBL_SKILL, static_cast<uint32_t>(base)), 0, para::SKILL_SIZE);
        return ActionSpec(md.skill(base));
    }
    // Every resistance percentage 100: statuses and elements reach the unit in full.
    static uint8_t* unguarded(uint8_t* u) {
        for (uint32_t i = 0; i < CHR::RESIST_ENTRIES; i++) plat::wr_u16(u, CHR::OFF_RESIST_PCT + 2 * i, 100);
        return u;
    }
    // A boomerang (item 10, weapon category 12) and a staff (item 11, category 9), and skill 300, which needs a
    // boomerang and is mastered by ability 1168.
    static constexpr int32_t kBoomerang = 10, kStaff = 11, kBoomerangSkill = 300;
    void boomerangs_and_staves() {
        md.item_of(kBoomerang, "ブーメラン", 1, 12);
        md.item_of(kStaff, "杖", 1, 9);
        md.skill(kBoomerangSkill)[SKL::OFF_WEAPON_REQ] = 12;
    }
    // A result of the pair in the current log, as a resolution would leave it: a sure physical blow for 10 HP.
    static BTL_RESULT& blow(const uint8_t* actor, const uint8_t* target, int32_t skill = 1) {
        BTL_LOG& log = *btl_log_cur;
        BTL_LOG_ENTRY* e = btl_log_find_entry(&log, unit_id(actor), unit_id(target));
        if (!e) {
            e = &log.entries[log.entry_count++];
            e->actor = unit_id(actor);
            e->target = unit_id(target);
            e->skill = skill;
            e->result_count = 0;
        }
        BTL_RESULT* r = btl_log_result_add(e);
        r->kind = BTL_RESULT_HP_DAMAGE;
        r->hit_chance = 100;
        r->hp_dmg_min = r->hp_dmg_max = r->hp_dmg_crit = 10;
        return *r;
    }
    // A trial of the kind accepted as the current one, at home (0: none).
    static void current_trial(int32_t kind) {
        save_tizu_unpack();
        if (kind == 0) return;
        uint8_t* r = quest_alloc();
        plat::wr_i32(r, QUEST::OFF_KIND, 19);
        plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, kind);
        plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, plat::rd_i32(r, QUEST::OFF_ID));
    }
    MasterData md;
};
