// A bound game with empty master data, cleared stand-in answers, a closed balloon and the settings of a full
// report with the units' lines shown; and the small readers the growth tests share.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_record.hpp"
#include "data/chr_para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "quest/quest_layout.hpp"
#include "quest/quest_records.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sys_save.hpp"
#include "ui/message/serifu.hpp"

namespace growth_test {

inline uint16_t flags(const uint8_t* u, int32_t skill) {
    return plat::rd_u16(u, CHR::OFF_SKILL_FLAGS + 4 * skill + 2);
}
inline int64_t i64(const uint8_t* p, uint32_t off) {
    return plat::rd_i64(p, off);
}
inline int32_t id_of(const uint8_t* u) {
    return plat::rd_i32(u, CHR::OFF_UNIT_ID);
}

// The stored-experience pool of the bound game.
inline int64_t pool_of() {
    return plat::rd_i64(sys_para, SP::OFF_EXP_POOL);
}
// What the speech balloon holds to say.
inline std::vector<std::string> balloon_lines() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < serifu_lines.count; i++) out.emplace_back(serifu_lines.text[i]);
    return out;
}

// Makes a trial the current one: its kind (9 no female units, 10 no male units, 11 no monsters ...) and its bonus
// (1 drops, 2 gold, 3 experience) with the factor. Returns its record.
inline uint8_t* trial(int32_t kind, int32_t bonus_kind = 0, int32_t factor = 0) {
    uint8_t* r = quest_alloc();
    plat::wr_i32(r, QUEST::OFF_KIND, 19);
    r[QUEST::OFF_GENERATED] = 1;
    plat::wr_i32(r, QUEST::OFF_TRIAL_KIND, kind);
    plat::wr_i32(r, QUEST::OFF_BONUS_KIND, bonus_kind);
    plat::wr_i32(r, QUEST::OFF_FACTOR, factor);
    plat::wr_i32(sys_para, SP::OFF_QUEST_CURRENT, plat::rd_i32(r, QUEST::OFF_ID));
    return r;
}

class World : public ::testing::Test {
protected:
    void SetUp() override {
        world_clear();
        save_tizu_unpack(); // the quest records, where the current trial lies
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        rnd_state = {};
        sys_save[OFF_SYS_SAVE_OPT_LEVEL_INFO] = 0;
        sys_save[OFF_SYS_SAVE_OPT_JOB_INFO] = 0;
        plat::wr_u32(sys_save, OFF_SYS_SAVE_OPT_BATTLE_TALK, 1);
        serifu_close();
    }
    void TearDown() override {
        serifu_close();
        stand_in_script() = StandInScript{};
    }
    void set_difficulty(uint32_t d) { plat::wr_u32(sys_para, SP::OFF_DIFFICULTY, d); }

    MasterData md;
};

} // namespace growth_test
