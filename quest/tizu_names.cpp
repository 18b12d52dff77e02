/*
 * Draws the words of a treasure map's name and joins them for display. The pick functions return
 * numbers, not text: a row for the prefix and the middle, and a packed value for the terrain.
 * tizu_name reads such numbers back from single bytes of the record and looks the words up again,
 * so reordering a table renames maps that already hold its numbers. Names are assembled in one
 * shared buffer.
 */
#include "quest/tizu_names.hpp"

#include <cstring>

#include "data/para_dat.hpp"
#include "platform/bytes.hpp"
#include "quest/tizu_block.hpp"
#include "quest/tizu_layout.hpp"
#include "shell/common/random.hpp"
#include "shell/common/sjis_text.hpp"

namespace {

struct NameRow {
    int8_t lo, hi; // the name levels that may draw the row
    const char* text;
};

// Rows 17 and on are given by rules, never drawn (their bands hold no level).
constexpr NameRow kPrefix[kTizuPrefixRows] = {
    {0, 0, "無名"},
    {1, 2, "はかなき"},
    {1, 2, "ちいさな"},
    {1, 2, "うす暗き"},
    {1, 4, "ゆらめく"},
    {1, 4, "ざわめく"},
    {3, 4, "ねむれる"},
    {3, 8, "怒れる"},
    {3, 8, "呪われし"},
    {5, 8, "放たれし"},
    {5, 8, "けだかき"},
    {5, 8, "わななく"},
    {5, 9, "残された"},
    {7, 9, "見えざる"},
    {7, 9, "あらぶる"},
    {7, 9, "とどろく"},
    {7, 9, "大いなる"},
    // Full of one family of foes.
    {0, 0, "虫だらけ"},
    {0, 0, "あくまだらけ"},
    {0, 0, "ゾンビだらけ"},
    {0, 0, "ドラゴンだらけ"},
    {0, 0, "自然だらけ"},
    {0, 0, "魔獣だらけ"},
    {0, 0, "メタルだらけ"},
    {0, 0, "ゴールドだらけ"},
    {0, 0, "機械だらけ"},
    {0, 0, "魔王だらけ"},
    // The nests of the four metal kinds, then the mixed metal areas.
    {0, 0, "鉄の巣窟"},
    {0, 0, "銀の巣窟"},
    {0, 0, "金の巣窟"},
    {0, 0, "白金の巣窟"},
    {0, 0, "光あふれる地"},
    {0, 0, "メタルエリア"},
    // The special demon-king maps.
    {0, 0, "混沌の地図"},
    {0, 0, "深き混沌の地図"},
    {0, 0, "果てなき混沌の地図"},
    {0, 0, "大戦の地図"},
    // One boss per demon-king group.
    {0, 0, "獄炎の魔王"},
    {0, 0, "氷獄の魔王"},
    {0, 0, "雷鳴の魔王"},
    {0, 0, "深海の魔王"},
    {0, 0, "砂塵の魔王"},
    {0, 0, "毒沼の魔王"},
    {0, 0, "鋼鉄の魔王"},
    {0, 0, "幻影の魔王"},
    {0, 0, "暴風の魔王"},
    {0, 0, "屍の魔王"},
    {0, 0, "黒翼の魔王"},
    {0, 0, "夜霧の魔王"},
    {0, 0, "紅月の魔王"},
    {0, 0, "大樹の魔王"},
    {0, 0, "星喰いの魔王"},
    {0, 0, "灰燼の魔王"},
    {0, 0, "水晶の魔王"},
    {0, 0, "影縫いの魔王"},
    {0, 0, "百眼の魔王"},
    {0, 0, "黄昏の魔王"},
    {0, 0, "奈落の魔王"},
    {0, 0, "千年の魔王"},
    {0, 0, "虚無の魔王"},
    {0, 0, "終焉の魔王"},
};

// From row 17 on the band runs from 20 down to 0, which no level can satisfy, so a draw never
// returns these rows. Row 0 is the only one open to level 0.
constexpr NameRow kMiddle[kTizuMiddleRows] = {
    {0, 0, "の"},      {1, 2, "花の"},    {1, 2, "岩の"},          {1, 2, "風の"},      {1, 4, "空の"},
    {1, 4, "獣の"},    {3, 4, "風の"},    {3, 8, "影の"},          {3, 8, "大地の"},    {5, 8, "運命の"},
    {5, 8, "魂の"},    {5, 8, "闇の"},    {5, 9, "光の"},          {7, 9, "魔神の"},    {7, 9, "星々の"},
    {7, 9, "悪霊の"},  {7, 9, "神々の"},  {20, 0, "武器の"},       {20, 0, "防具の"},   {20, 0, "装飾品の"},
    {20, 0, "素材の"}, {20, 0, "レアの"}, {20, 0, "短剣の"},       {20, 0, "剣の"},     {20, 0, "槌の"},
    {20, 0, "槍の"},   {20, 0, "杖の"},   {20, 0, "鞭の"},         {20, 0, "斧の"},     {20, 0, "爪の"},
    {20, 0, "牙の"},   {20, 0, "棍の"},   {20, 0, "ブーメランの"}, {20, 0, "扇の"},     {20, 0, "弓の"},
    {20, 0, "鎌の"},   {20, 0, "盾の"},   {20, 0, "服の"},         {20, 0, "ローブの"}, {20, 0, "マントの"},
    {20, 0, "鎧の"},   {20, 0, "飾りの"}, {20, 0, "帽子の"},       {20, 0, "兜の"},     {20, 0, "装飾品の"},
    {20, 0, "夢の"},   {20, 0, "宝の"},   {20, 0, "黄金の"},       {20, 0, "勲章の"},   {20, 0, "メダルの"},
    {20, 0, "虹色の"}, {20, 0, "友情の"},
};

// A terrain value keeps the variant in its last decimal digit, so ten is the most a row can hold.
constexpr int32_t kVariantMax = 10;
// Variants not listed are null pointers, and the first of them ends the row's list.
struct TerrainRow {
    int32_t map_id; // -1 ends the table
    const char* variants[kVariantMax];
};

// One record per map-graphic id; ids that share a landscape repeat its names.
constexpr TerrainRow kTerrain[] = {
    {19, {"村", "アジト", "墓場"}},
    {20, {"街", "アジト", "墓場"}},
    {18, {"城", "アジト", "墓場"}},
    {1, {"草原", "湿原", "世界", "巣", "道"}},
    {2, {"森", "湿原", "水脈", "世界", "巣"}},
    {3, {"海辺", "世界", "小島", "道"}},
    {4, {"砂浜", "世界", "道", "海辺"}},
    {5, {"台地", "奈落", "世界", "巣", "道", "牢獄"}},
    {6, {"台地", "奈落", "世界", "巣", "道", "牢獄"}},
    {7, {"台地", "奈落", "世界", "巣", "道", "牢獄"}},
    {8, {"台地", "奈落", "世界", "巣", "道", "牢獄"}},
    {12, {"塔", "遺跡", "世界", "巣", "迷宮", "牢獄"}},
    {13, {"塔", "遺跡", "世界", "巣", "迷宮", "牢獄"}},
    {14, {"塔", "遺跡", "世界", "巣", "迷宮", "牢獄"}},
    {9, {"遺跡", "洞くつ", "坑道", "世界", "巣", "地下道", "迷宮"}},
    {10, {"遺跡", "洞くつ", "坑道", "世界", "巣", "地下道", "迷宮"}},
    {11, {"遺跡", "洞くつ", "坑道", "世界", "巣", "地下道", "迷宮"}},
    {15, {"洞くつ", "地獄", "水脈", "巣", "地底湖", "奈落", "眠る地", "迷宮"}},
    {16, {"洞くつ", "地獄", "水脈", "巣", "地底湖", "奈落", "眠る地", "迷宮"}},
    {17, {"洞くつ", "地獄", "水脈", "巣", "地底湖", "奈落", "眠る地", "迷宮"}},
    {21, {"奈落", "地獄", "世界", "巣", "墓場", "眠る地", "牢獄"}},
    {-1, {}},
};

// The end row is tested before its id is compared, so looking up -1 gives null as well.
const TerrainRow* terrain_row(int32_t map_id) {
    for (const TerrainRow* t = kTerrain; t->map_id != -1; t++)
        if (t->map_id == map_id) return t;
    return nullptr;
}

// The bound is tested first, so a row with all ten variants filled is not read past its end.
int32_t variant_count(const TerrainRow& t) {
    int32_t n = 0;
    while (n < kVariantMax && t.variants[n] && t.variants[n][0]) n++;
    return n;
}

// Collects the fitting rows first, so one random number settles the pick. Prefix level 3 collects
// rows 4 to 8, and the remainder by 5 chooses among them. With no fitting row nothing is drawn and
// row 0 is returned.
template <int32_t N> int32_t pick_row(const NameRow (&rows)[N], int32_t level) {
    int32_t candidates[N];
    int32_t n = 0;
    for (int32_t r = 0; r < N; r++)
        if (rows[r].lo <= level && level <= rows[r].hi) candidates[n++] = r;
    return n ? candidates[rnd_get() % n] : 0;
}

char name_buf[512];

} // namespace

const char* tizu_prefix_text(int32_t row) {
    return row >= 0 && row < kTizuPrefixRows ? kPrefix[row].text : "";
}
const char* tizu_middle_text(int32_t row) {
    return row >= 0 && row < kTizuMiddleRows ? kMiddle[row].text : "";
}

int32_t tizu_pick_prefix(int32_t level) {
    return pick_row(kPrefix, level);
}
int32_t tizu_pick_middle(int32_t level) {
    return pick_row(kMiddle, level);
}

int32_t tizu_pick_terrain(int32_t stage) {
    const int32_t id = stage_map_id(stage);
    const TerrainRow* t = terrain_row(id);
    const int32_t n = t ? variant_count(*t) : 0;
    // A terrain value of 1 unpacks to map id 0, which has no row, so tizu_name leaves the terrain
    // out.
    if (n == 0) return 1;
    // Map id 21 has seven variants, so it yields 210 to 216, the highest values of the table and
    // still within the record's byte.
    return id * 10 + rnd_get() % n;
}

const char* tizu_name(const uint8_t* rec) {
    // Every part below is appended, so the buffer has to be emptied first; this also gives a null
    // record its empty name.
    name_buf[0] = 0;
    if (!rec) return name_buf;
    const int32_t prefix = rec[TIZU::OFF_PREFIX];
    const char* pre = tizu_prefix_text(prefix);
    // Rows 27 to 36 are complete names, so they skip the middle and terrain words even on a map of
    // kind 0.
    const bool special = prefix >= 27 && prefix <= 36;
    if (tizu_rec_kind(rec) == 0 && !special) {
        const int32_t terrain = rec[TIZU::OFF_TERRAIN];
        // A terrain byte of 153 is map id 15 and variant 3, which reads 巣.
        const TerrainRow* t = terrain_row(terrain / 10);
        std::strcat(name_buf, pre);
        std::strcat(name_buf, tizu_middle_text(rec[TIZU::OFF_MIDDLE]));
        // Without its terrain the name stays bare: no stars and no plus mark.
        if (!t) return name_buf;
        const int32_t v = terrain % 10;
        // A variant number beyond the row's list adds no word, but the stars and the plus mark
        // still follow.
        if (v < variant_count(*t)) std::strcat(name_buf, t->variants[v]);
    } else {
        std::strcat(name_buf, pre);
        // The texts of rows 33 to 36 already end in の地図, so adding it here would double it.
        if (tizu_rec_kind(rec) == 1 && !(prefix >= 33 && prefix <= 36)) std::strcat(name_buf, "の地図");
    }
    for (int32_t s = 0; s < tizu_rec_stars(rec); s++) std::strcat(name_buf, "★");
    const int64_t plus = plat::rd_i64(rec, TIZU::OFF_PLUS);
    if (plus != 0) {
        char digits[48];
        sjis_i64toa(plus, digits);
        std::strcat(name_buf, "＋");
        std::strcat(name_buf, digits);
    }
    return name_buf;
}

const char* tizu_name_by_id(int32_t id) {
    return tizu_name(tizu_find(id));
}
