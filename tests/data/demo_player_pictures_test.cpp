// Everyone who can stand on the player's side has her kind's pictures in the demo's archives: the standing, field
// and small pictures the screens show her by, and the portrait beside her speech balloon (a balloon that opens
// without it leaves the game's log naming the missing label).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/rules/btl_grid.hpp"
#include "battle/rules/btl_scene_calls.hpp"
#include "battle_fixtures.hpp"
#include "data/chr_para_layout.hpp"
#include "data/growth/haigo.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/units/chr_create.hpp"
#include "data/units/chr_records.hpp"
#include "data/units/roster.hpp"
#include "data/units/unit_rules.hpp"
#include "demo_para.hpp"
#include "party_kinds.hpp"
#include "platform/bytes.hpp"
#include "shell/common/archive.hpp"

namespace {

constexpr int32_t kMonsterKeeper = 51; // the companion beside whom beaten monsters may rise and ask to join

class DemoPlayerPictures : public DemoPara {};

// The kinds any pick table sends onto a field.
std::set<int32_t> fielded_kinds() {
    std::set<int32_t> kinds;
    for (int32_t r = 0; r < static_cast<int32_t>(para_count(para::TBL_PICK)); r++)
        for (int32_t n = 0; n < static_cast<int32_t>(PICK::VALUE_COUNT); n++)
            if (const int32_t kind = pick20_value(r, n); kind > 0) kinds.insert(kind);
    return kinds;
}

// Those of them that may rise and ask to join once beaten beside the monster keeper, each given every chance.
std::set<int32_t> recruits() {
    std::set<int32_t> kinds;
    battle_world_clear();
    EXPECT_NE(BattleUnit(kMonsterKeeper).side(BTL_SIDE_PARTY).cell(2, 2).make(), nullptr);
    for (int32_t kind : fielded_kinds()) {
        uint8_t* foe = BattleUnit(kind).side(BTL_SIDE_ENEMY).cell(8, 2).make();
        if (!foe) continue;
        plat::wr_i32(foe, CHR::OFF_RECRUIT_PERMILLE, 100);
        if (nakama_recruit_roll(foe)) kinds.insert(kind);
    }
    return kinds;
}

// What the monster house's pairs of the kinds can give, and what those give in turn, at every rank their levels
// reach (the parents' levels gained) and with parents of the tenth generation (who give their pair kinds).
void add_breeding(std::set<int32_t>* kinds) {
    roster_build();
    std::map<int32_t, uint8_t*> parents;
    constexpr int64_t kGained[] = {0, 12, 36, 72, 110, 150, 230, 650};
    for (bool grown = true; grown;) {
        grown = false;
        for (int32_t kind : *kinds)
            if (!parents.count(kind) && kind != kKindCastle)
                parents[kind] = chr_get_by_id(chr_create_at_level(kind, 1));
        const std::vector<std::pair<int32_t, uint8_t*>> pairs(parents.begin(), parents.end());
        for (const auto& [kp, p] : pairs)
            for (const auto& [kq, q] : pairs)
                for (int64_t gained : kGained)
                    for (int64_t generation : {0, 10}) {
                        if (!p || !q || (kind_is_human(kp) && kind_is_human(kq))) continue;
                        plat::wr_i64(p, CHR::OFF_LEVEL, 1 + gained);
                        plat::wr_i64(p, CHR::OFF_GENERATION, generation);
                        uint32_t out[kHaigoResultMax];
                        const int32_t n = haigo_result_kind(p, q, out);
                        for (int32_t i = 0; i < n; i++)
                            grown = kinds->insert(static_cast<int32_t>(out[i])).second || grown;
                    }
    }
}

// The kinds that can be player units: the hero, the tavern's adventurers, the companions who join by an event, the
// castle (which fights its own defence), the monsters that rise and join, and all that breeding them hatches.
std::set<int32_t> player_kinds() {
    std::set<int32_t> kinds = party_kinds();
    kinds.insert(kKindCastle);
    const std::set<int32_t> risen = recruits();
    kinds.insert(risen.begin(), risen.end());
    add_breeding(&kinds);
    return kinds;
}

TEST_F(DemoPlayerPictures, EveryKindThatCanBeAPlayerUnitHasItsPicturesAndPortrait) {
    const std::set<int32_t> kinds = player_kinds();
    ASSERT_GT(kinds.size(), 40u);
    for (int32_t fielded : {602, 603, 615}) EXPECT_TRUE(kinds.count(fielded)) << "kind " << fielded << " never joins";
    for (int32_t kind : kinds) {
        EXPECT_NE(kind_data_get(kind)[KIND::OFF_NAME], 0) << "kind " << kind << " is no kind of the data";
        std::string missing;
        for (const char* (*label)(int32_t) : {chr_cid_sd, chr_cid_nora, chr_cid_z_sd, chr_cid_zk_sd, chr_cid_serifu})
            if (!cls_filectrl_exists(label(kind))) missing += std::string(" ") + label(kind);
        EXPECT_EQ(missing, "") << "kind " << kind;
    }
}

} // namespace
