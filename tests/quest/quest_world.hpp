// The treasure-map world (tizu_world.hpp) with a fake wall clock, quest definitions in a line and the look-ups
// the quest tests share.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle_fixtures.hpp"
#include "data/clock.hpp"
#include "data/para_layout.hpp"
#include "data/sys_para_layout.hpp"
#include "fake_clock.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "tizu_world.hpp"

namespace quest_test {

using namespace tizu_test;

// A definition: its dwords, set field by field in a line.
class DefSpec {
public:
    DefSpec(MasterData& md, int32_t id) : rec_(md.record(para::TBL_QUEST, static_cast<uint32_t>(id))) {}
    DefSpec& set(uint32_t off, uint32_t value) {
        plat::wr_u32(rec_, off, value);
        return *this;
    }
    DefSpec& level(uint32_t v) { return set(QUESTP::OFF_LEVEL, v); }
    DefSpec& any() { return set(QUESTP::OFF_OFFER_ANY, 1); }
    DefSpec& kind(uint32_t v) { return set(QUESTP::OFF_KIND, v); }
    DefSpec& title(const char* text) {
        para::put_text(rec_, QUESTP::OFF_TITLE, QUESTP::TITLE_LEN, text);
        return *this;
    }

private:
    uint8_t* rec_;
};

class QuestWorld : public World {
protected:
    void SetUp() override {
        World::SetUp();
        clock_stamp_now();
    }
    DefSpec def(int32_t id) { return DefSpec(md, id); }
    // The quest becomes the board's selection, as the sortie target.
    void select(int32_t id) {
        plat::wr_u32(sys_para, SP::OFF_RUN_KIND, 2);
        plat::wr_i32(sys_para, SP::OFF_RUN_QUEST, id);
    }
    // That many of the player's units stand deployed on the field, and no others.
    void deploy_units(int32_t n) {
        plat::wr_u32(sys_para, SP::OFF_DEPLOY_COUNT, 0);
        for (int32_t i = 0; i < n; i++) deploy_list_add(UnitSpec(8).make());
    }
    void set_hard(bool hard) { plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, hard ? 4 : 3); }
    uint8_t* quest(int32_t id) { return quest_find(id); }
    int32_t in_use() {
        int32_t n = 0;
        for (int32_t i = 0; i < quest_count(); i++) n += quest_in_use(quest_at(i)) ? 1 : 0;
        return n;
    }
    int64_t stat(uint32_t off) { return plat::rd_i64(sys_para, off); }
    // Gold and stored experience paid out since the world was cleared.
    int64_t gold_paid() { return stat(SP::OFF_LIFETIME_GOLD); }
    int64_t pool_paid() { return stat(SP::OFF_LIFETIME_POOL_EXP); }
    // The amounts of the recorded calls of a stand-in ("medal_reward_item 3" ...).
    std::vector<int64_t> amounts(const std::string& name) {
        std::vector<int64_t> out;
        for (const std::string& c : stand_in_calls())
            if (c.rfind(name + " ", 0) == 0) out.push_back(std::strtoll(c.c_str() + name.size() + 1, nullptr, 10));
        return out;
    }
    int64_t paid(const std::string& name) {
        int64_t sum = 0;
        for (int64_t v : amounts(name)) sum += v;
        return sum;
    }

    FakeClock clock;
};

} // namespace quest_test
