// A bound game with master data for treasure maps and drops, the random generators at their zero state and the
// stand-ins' answers cleared. Master data: stages 1..210 usable by map generation (stage s shows map-graphic id
// 1 + s % 21, all of which have terrain names), the specials' stages, the metal picks 271..274, enemy groups
// 301..404 and the demon-king groups; one item per drop class and rank band 1..16 (ids 100 + band weapons, 200
// armour, 300 accessories, 400 materials, 500 rare), listed as the drop lists expect them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "adventure_level.hpp"
#include "call_record.hpp"
#include "data/para_dat.hpp"
#include "data/para_layout.hpp"
#include "data/save.hpp"
#include "data/save_tizu.hpp"
#include "data/sys_para_layout.hpp"
#include "data_fixtures.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/rand_table.hpp"
#include "shell/common/random.hpp"

namespace tizu_test {

constexpr int32_t kWeapon = 100, kArmour = 200, kAccessory = 300, kMaterial = 400, kRare = 500;
constexpr int32_t kDropOnlyItem = 150; // a band-2 dagger (icon category 1) on the drop-only list
constexpr int32_t kBands = 16;

inline para::TableCounts tizu_counts() {
    para::TableCounts c = MasterData::default_counts();
    c.n[para::TBL_STAGE] = 230;
    c.n[para::TBL_PICK] = 470;
    c.n[para::TBL_QUEST] = 200;
    return c;
}

inline void set_pick(MasterData& md, int32_t r, std::initializer_list<int16_t> values) {
    uint8_t* rec = md.record(para::TBL_PICK, r);
    int32_t n = 0;
    for (int16_t v : values) plat::wr_u16(rec, PICK::OFF_VALUES + 2 * n++, static_cast<uint16_t>(v));
}

inline void item(MasterData& md, int32_t id, uint8_t type, uint8_t category, uint8_t band) {
    md.item(id, "しなもの", type, category)[ITEMD::OFF_RANK_BAND] = band;
}

// The stages, picks, items and lists above; the caller binds.
inline void tizu_fill(MasterData& md) {
    for (int32_t s = 1; s <= 223; s++) {
        uint8_t* st = md.record(para::TBL_STAGE, s);
        plat::wr_i32(st, STAGEP::OFF_MAP_ID, 1 + s % 21);
        plat::wr_u32(st, STAGEP::OFF_GENERATED_OK, s <= 210 ? 1 : 0);
    }
    const int16_t metal[4] = {902, 987, 1105, 1153};
    for (int32_t m = 0; m < 4; m++) set_pick(md, 271 + m, {metal[m]});
    for (int32_t g = 301; g <= 404; g++)
        set_pick(md, g, {static_cast<int16_t>(g + 300), static_cast<int16_t>(g + 301), static_cast<int16_t>(g + 302)});
    for (int32_t g = 431; g <= 464; g++) set_pick(md, g, {static_cast<int16_t>(1100 + g - 431)});

    for (int32_t b = 1; b <= kBands; b++) {
        item(md, kWeapon + b, 1, 2, static_cast<uint8_t>(b));
        item(md, kArmour + b, 2, 36, static_cast<uint8_t>(b));
        item(md, kAccessory + b, 5, 39, static_cast<uint8_t>(b));
        item(md, kMaterial + b, 8, 42, static_cast<uint8_t>(b));
        item(md, kRare + b, 6, 40, static_cast<uint8_t>(b));
    }
    item(md, kDropOnlyItem, 1, 1, 2);
    item(md, 2217, 1, 2, 1); // never a candidate
    item(md, 1869, 1, 2, 1); // not on the hard difficulties
    const char* shops[13] = {"店１", "店２", "店３",   "店４",   "店５",   "店６",  "店７",
                             "店８", "店９", "店１０", "店１１", "店１２", "店１３"};
    for (int32_t k = 1; k <= 13; k++) {
        const uint16_t b = static_cast<uint16_t>(k);
        if (k == 1)
            md.list(0, shops[0], {101, 201, 301, 401, 2217, 1869});
        else
            md.list(static_cast<uint32_t>(k - 1), shops[k - 1],
                    {static_cast<uint16_t>(kWeapon + b), static_cast<uint16_t>(kArmour + b),
                     static_cast<uint16_t>(kAccessory + b), static_cast<uint16_t>(kMaterial + b)});
    }
    md.list(13, "ドロップオンリー", {kDropOnlyItem});
    uint16_t acc[kBands], mat[kBands], rare[kBands];
    for (int32_t b = 1; b <= kBands; b++) {
        acc[b - 1] = static_cast<uint16_t>(kAccessory + b);
        mat[b - 1] = static_cast<uint16_t>(kMaterial + b);
        rare[b - 1] = static_cast<uint16_t>(kRare + b);
    }
    auto put_ids = [&](uint32_t index, const char* name, const uint16_t* ids) {
        uint8_t* l = md.list(index, name, {});
        plat::wr_u16(l, LIST::OFF_COUNT, kBands);
        for (int32_t i = 0; i < kBands; i++) plat::wr_u16(l, LIST::OFF_IDS + 2 * i, ids[i]);
    };
    put_ids(14, "アクセドロップ", acc);
    put_ids(15, "素材ドロップ", mat);
    put_ids(16, "レアドロップ", rare);
}

inline void reset_random() {
    rnd_state = {};
    rand_table_pos = 0;
}

// The next rolls of the percent table, in order (at most 99).
inline void next_rolls(std::initializer_list<int32_t> rolls) {
    int32_t i = 1;
    for (int32_t r : rolls) rand_table[i++] = r;
    rand_table_pos = 1;
}

class World : public ::testing::Test {
protected:
    World() : md(tizu_counts()) {}
    void SetUp() override {
        world_clear();
        tizu_fill(md);
        ASSERT_TRUE(md.bind());
        save_tizu_unpack();
        reset_random();
        stand_in_script() = StandInScript{};
        stand_in_calls().clear();
        tizu_limit_off = 0;
        set_level(1);
    }
    void TearDown() override { stand_in_script() = StandInScript{}; }

    // A blank record in use, made directly (not through generation).
    uint8_t* blank_map(int32_t kind = 0, int32_t stars = 0) {
        uint8_t* r = tizu_alloc();
        r[TIZU::OFF_FLAGS] = static_cast<uint8_t>((kind ? TIZU::F_MAOU : 0) | (stars << TIZU::F_STARS_SHIFT));
        return r;
    }
    int32_t id_of(const uint8_t* r) { return plat::rd_i32(r, TIZU::OFF_ID); }

    MasterData md;
};

} // namespace tizu_test
