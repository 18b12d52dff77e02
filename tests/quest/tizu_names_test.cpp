// Map names from the word tables, checked as the Shift-JIS bytes the screens draw.
#include <gtest/gtest.h>

#include <string>

#include "quest/tizu_names.hpp"
#include "tizu_world.hpp"

namespace {

using namespace tizu_test;

class TizuNames : public World {};

struct NameCase {
    int32_t kind, prefix, middle, terrain, stars;
    int64_t plus;
    const char* bytes;
};

TEST_F(TizuNames, NamesAsShiftJisBytes) {
    const NameCase cases[] = {
        // はかなき花の草原
        {0, 1, 1, 10, 0, 0, "\x82\xCD\x82\xA9\x82\xC8\x82\xAB\x89\xD4\x82\xCC\x91\x90\x8C\xB4"},
        // ゆらめく獣の巣★★＋１５
        {0, 4, 5, 213, 2, 15,
         "\x82\xE4\x82\xE7\x82\xDF\x82\xAD\x8F\x62\x82\xCC\x91\x83\x81\x9A\x81\x9A\x81\x7B\x82\x50\x82\x54"},
        // うす暗き剣の墓場
        {0, 3, 23, 192, 0, 0, "\x82\xA4\x82\xB7\x88\xC3\x82\xAB\x8C\x95\x82\xCC\x95\xE6\x8F\xEA"},
        // ちいさな風の: no terrain record for map-graphic id 0, so no stars and no plus either
        {0, 2, 3, 1, 3, 7, "\x82\xBF\x82\xA2\x82\xB3\x82\xC8\x95\x97\x82\xCC"},
        // 鉄の巣窟★: a special map shows its prefix alone
        {0, 27, 9, 10, 1, 0, "\x93\x53\x82\xCC\x91\x83\x8C\x41\x81\x9A"},
        // 雷鳴の魔王の地図＋１００
        {1, 39, 0, 0, 0, 100,
         "\x97\x8B\x96\xC2\x82\xCC\x96\x82\x89\xA4\x82\xCC\x92\x6E\x90\x7D\x81\x7B\x82\x50\x82\x4F\x82\x4F"},
        // 大戦の地図
        {1, 36, 0, 0, 0, 0, "\x91\xE5\x90\xED\x82\xCC\x92\x6E\x90\x7D"},
    };
    for (const NameCase& c : cases) {
        uint8_t* r = blank_map(c.kind, c.stars);
        r[TIZU::OFF_PREFIX] = static_cast<uint8_t>(c.prefix);
        r[TIZU::OFF_MIDDLE] = static_cast<uint8_t>(c.middle);
        r[TIZU::OFF_TERRAIN] = static_cast<uint8_t>(c.terrain);
        plat::wr_i64(r, TIZU::OFF_PLUS, c.plus);
        EXPECT_EQ(std::string(tizu_name_by_id(id_of(r))), std::string(c.bytes)) << c.prefix << "/" << c.middle;
    }
    EXPECT_STREQ(tizu_name(nullptr), "");
    EXPECT_STREQ(tizu_name_by_id(999), "");
}

TEST_F(TizuNames, PicksByNameLevelAndTerrain) {
    for (int i = 0; i < 200; i++) {
        const int32_t p = tizu_pick_prefix(1), m = tizu_pick_middle(1);
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 5);
        EXPECT_GE(m, 1);
        EXPECT_LE(m, 5);
        const int32_t t = tizu_pick_terrain(63); // stage 63 shows map 1: five variants
        EXPECT_EQ(t / 10, 1);
        EXPECT_LT(t % 10, 5);
    }
    EXPECT_EQ(tizu_pick_prefix(12), 0); // no band holds it
    EXPECT_EQ(tizu_pick_middle(20), 0); // the item middles are never drawn
    plat::wr_i32(md.record(para::TBL_STAGE, 5), STAGEP::OFF_MAP_ID, 30);
    EXPECT_EQ(tizu_pick_terrain(5), 1); // a map without terrain names
    EXPECT_EQ(tizu_pick_terrain(9999), 1);
}

} // namespace
